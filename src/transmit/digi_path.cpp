#include "core/port_line.h"
#include "core/prompt.h"
#include "text/text.h"
#include "transmit/num_text.h"
#include "transmit/paths.h"
#include "transmit/tnc.h"

namespace kivo {

// e.g. "UNPROTO KIVK01 VIA RELAY,WIDE" gives " VIA RELAY,WIDE"
std::string PathFromUnprotoAnswer(std::string_view line) {
  const std::string upper = text::UpperText(line);
  const std::size_t at = upper.size() > 6 ? upper.find("VIA", 6) : std::string::npos;
  if (at == std::string::npos) return {};
  // In the example "VIA" is at index 15, so v is 15 and the cut starts at index 14, the blank.
  // Only 12 to 20 is accepted.
  const int v = static_cast<int>(at);  // 1-based column of the blank before "VIA"
  if (v > 11 && v < 21) return std::string(line.substr(static_cast<std::size_t>(v - 1)));
  return {};
}

void QueryPath(TransmitParts& st, Platform& p) {
  FlushTnc(st, p);
  st.loop.tncLine = LineAssembly{};
  WriteTnc(st, p, "UN ");
  TncPause(st, p, 0.05);
  std::string line = ReadPortLine(st, p, kTncChannel, 1);
  if (line.size() < 8) line = ReadPortLine(st, p, kTncChannel, 1);
  st.settings.digiPath = PathFromUnprotoAnswer(line);
}

void BandPathChange(Settings& s, bool toHf) {
  if (toHf) {
    // In " VIA RELAY" the first hop starts at index 5; a path with another first hop is kept.
    if (s.digiPath.size() >= 10 && s.digiPath.substr(5, 5) == "RELAY") s.digiPath.clear();
  } else if (s.digiPath.empty()) {
    s.digiPath = " VIA RELAY";
  }
}

}  // namespace kivo
