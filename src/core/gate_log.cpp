#include "core/gate_log.h"

#include <algorithm>

#include "core/station_table.h"
#include "text/text.h"

namespace kivo {

void LogGateDecision(CoreParts& st, Platform& p, GateReason why, std::string_view header,
                     std::string_view reason, bool show) {
  GateState& g = st.gate;
  g.counts.Count(why);
  const std::string_view source = header.substr(0, header.find('>'));
  std::string line = text::PadTo(source, 9) + " " + st.tables.localStampSp + std::string(reason);
  // Heard bytes are no control characters on the screen or in the log.
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < ' ') c = '.';
  }
  const int at = std::clamp(g.recentNext, 0, kGateLogRows - 1);
  g.recent[static_cast<std::size_t>(at)] = line;
  g.recentNext = (at + 1) % kGateLogRows;
  if (show) AddTraffic(st, p, line.substr(0, 79));
  if (st.settings.logEnabled == 0) return;
  // e.g. "01-03-2027 04:30:12 N0CALL>APRS,WIDE1-1,WIDE2-1 digipeated"
  std::string logged = p.clock.DateText() + " " + p.clock.TimeText() + " " + std::string(header) +
                       " " + std::string(reason);
  for (char& c : logged) {
    if (static_cast<unsigned char>(c) < ' ') c = '.';
  }
  // A log that cannot be written must not stop the gates; the counters still tell.
  p.files.WriteLines(kGateLogFile, {logged}, Files::Write::kAppend);
}

}  // namespace kivo
