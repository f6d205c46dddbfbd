#include "core/prompt.h"
#include "core/station_table.h"
#include "text/text.h"
#include "transmit/num_text.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"

namespace kivo {

// e.g. ?APRS? 38.95,-76.5  , 64
std::string RadiusQuery(double lat, double lonWest, double radius) {
  // West-positive longitude is negated to the signed form. Cutting limits the width: 38.9512
  // becomes " 38.95".
  return "?APRS?" + transmit::NumText(lat).substr(0, 6) + "," +
         (transmit::NumText(-lonWest) + "  ").substr(0, 7) + "," + transmit::NumText(radius);
}

// e.g. :N0CALL   :?APRSP
std::string DirectedQuery(std::string_view call, std::string_view kind, std::string_view about) {
  // Joined to ":?AP" below, this default gives "?APRS?", the query for everything.
  std::string what = "RS?";
  if (kind == "P" || kind == "M" || kind == "O" || kind == "S" || kind == "D") {
    what = "RS" + std::string(kind);
  } else if (kind == "H") {
    what = "RSH " + text::UpperText(about);
  }
  // The addressee must fill exactly nine characters, so longer calls are cut and shorter ones
  // padded.
  std::string addressee(call.substr(0, 9));
  addressee.resize(9, ' ');
  // The leading ":" makes it a message to that station, as every query answerer expects.
  return ":" + addressee + ":?AP" + what;
}

void QueryCommand(TransmitParts& st, Platform& p) {
  // Queries are counted per hour in the heard table's last row.
  CountHeard(st, st.tables.HeardRows() - 1);

  const float radiusDefault = st.settings.hfBand != 0 ? 4096.0f : 64.0f;
  std::string prompt =
      "Enter Query radius in miles (" + transmit::PrintNum(radiusDefault) + ") or Callsign";
  std::string a;
  float v = 0;
  PromptText(st, p, prompt, a, v);
  a = text::UpperText(a);

  const bool isRadius = a.empty() || v >= 10.0f * static_cast<float>(a.size() - 1);
  if (isRadius) {
    st.settings.queryText =
        RadiusQuery(st.view.cursorLat, st.view.cursorLon, a.empty() ? radiusDefault : v);
  } else {
    const std::string q = PromptKey(
        st, p, "Query for:  All,  Directs,  Heard-other,  Msgs,  Objects,  Posit,  Status");
    std::string about;
    if (q == "H") {
      std::string hp = "Enter station or object to query " + a + " for";
      float bv = 0;
      PromptText(st, p, hp, about, bv);
    }
    st.settings.queryText = DirectedQuery(a, q, about);
  }
  st.transmit.queryPending = 1;
}

void SendPendingQuery(TransmitParts& st, Platform& p) {
  if (st.transmit.queryPending <= 0) return;
  SendPkt(st, p, 1, st.settings.queryText);
  st.transmit.queryPending = 0;
}

}  // namespace kivo
