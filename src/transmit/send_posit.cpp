#include <cmath>

#include "core/prompt.h"
#include "core/text_value.h"
#include "transmit/next_tx_time.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"
#include "transmit/send_pkt.h"
#include "transmit/smart_beacon.h"

namespace kivo {

namespace {
// Weather-station type codes that the own record ends in: such a station
// always sends its time stamp.
constexpr std::string_view kWxSuffixes = "UII U2k Dvs Max";
constexpr double kMphPerKnot = 1.151;
constexpr double kSecondsPerDay = 86400;

// The own course and speed (knots) when the own GPS has given them.
bool GpsCourseSpeed(const TransmitParts& st, const Record80& own, double& course, double& knots) {
  if (st.loop.lastGpsTime == 0 || own.At(41) != '/' || own.At(38) == 'P') return false;
  auto digits = [](std::string_view f) {
    return f.size() == 3 && f.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(own.Get(38, 3)) || !digits(own.Get(42, 3))) return false;
  course = Val(own.Get(38, 3));
  knots = Val(own.Get(42, 3));
  return true;
}

// SmartBeaconing's say on the own position: true to send now. Only for a
// station on its own GPS with it switched on; else the back-off decides.
bool SmartSays(const TransmitParts& st, const Record80& own, double now, bool& decides,
               double& interval) {
  double course = 0, knots = 0;
  decides = st.settings.smartBeacon != 0 && st.transmit.lastPositTime >= 0 &&
            GpsCourseSpeed(st, own, course, knots);
  if (!decides) return false;
  const double mph = knots * kMphPerKnot;
  double since = now - st.transmit.lastPositTime;
  if (since < 0) since += kSecondsPerDay;  // past midnight
  interval = SmartInterval(st.settings, mph);
  return SmartBeaconDue(st.settings, mph, course, st.transmit.lastPositCourse, since);
}
}  // namespace

PositReport MakePositReport(Record80& own, std::string_view zuluStamp) {
  float speed = 0;
  if (own.At(41) == '/' && own.Get(42, 3).find('%') == std::string_view::npos) {
    speed = static_cast<float>(Val(own.Get(42, 3)));
  }
  if (own.At(38) == 'P') speed = 0;  // power-height-gain, not course/speed

  const std::string_view trimmed = own.Trimmed();
  const std::string_view suffix = trimmed.substr(trimmed.size() >= 3 ? trimmed.size() - 3 : 0);
  const char code = own.At(37);
  const bool stamped = speed != 0 || kWxSuffixes.find(suffix) != std::string_view::npos ||
                       ((code == '_' || code == 'W') && suffix == "ual");
  PositReport r;
  if (stamped) {
    r.text = std::string(own.From(11));
    r.latOffset = 9;
    r.plain = false;
  } else {
    own.Put(rec::kType, "@");
    own.Put(rec::kStamp, zuluStamp);
    r.text = "=" + std::string(own.From(19));
    r.latOffset = 2;
    r.plain = true;
  }
  return r;
}

bool PositChanged(std::string_view text, std::string_view lastPosit, int latOffset) {
  auto part = [](std::string_view s, std::size_t from, std::size_t len) {
    return from < s.size() ? s.substr(from, len) : std::string_view();
  };
  const auto at = static_cast<std::size_t>(latOffset - 1);
  return part(text, at, 19) != part(lastPosit, at, 19) ||
         part(text, at + 26, std::string_view::npos) !=
             part(lastPosit, at + 26, std::string_view::npos);
}

void SendPosit(TransmitParts& st, Platform& p) {
  const double now = p.clock.Seconds();
  const bool forced = st.screen.lastCommand == "X";
  TransmitState& tx = st.transmit;
  if (st.settings.stationMode == -1) return;
  Record80& own = st.tables.stationRecord[0];
  bool smart = false;
  double smartInterval = 0;
  const bool smartDue = SmartSays(st, own, now, smart, smartInterval);
  if (!(smart ? smartDue : now > tx.positDue) && !forced) return;

  const PositReport r = MakePositReport(own, st.tables.zuluStamp);
  if (st.screen.currentPage == "MAP" &&
      st.transmit.sentRows.size() < static_cast<std::size_t>(st.tables.StationRows()))
    st.transmit.sentRows.push_back(0);
  // A position never set leaves latitude "0000": nothing goes out, the schedule still runs.
  if (own.Get(19, 4) != "0000") {
    std::string payload = r.text;
    SendPkt(st, p, 1, payload);
  } else {
    ShowTopLine(st, p, " No own position: none sent, I M P sets it", 12);
  }
  if (smart) {
    tx.positDue = now + smartInterval;  // for the corner's timer
  } else {
    if (PositChanged(r.text, tx.lastPosit, r.latOffset)) st.settings.positInterval = 4;
    if (!forced) NextTxTime(st, now, st.settings.positInterval, 1.9f, 1, 1, tx.positDue);
  }
  tx.lastPosit = r.text;
  tx.lastPositTime = now;
  double course = 0, knots = 0;
  if (GpsCourseSpeed(st, own, course, knots)) tx.lastPositCourse = static_cast<float>(course);
}

}  // namespace kivo
