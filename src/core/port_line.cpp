/*
 * Cuts the byte stream of a serial channel into lines, yielding to the host while nothing waits.
 * Unfinished text stays in State per channel, so it survives between calls and when ErrorTrap
 * throws.
 */
#include "core/port_line.h"

#include "core/error_trap.h"

namespace kivo {
namespace {

constexpr double kSecondsPerDay = 86400;

}  // namespace

std::string ReadPortLine(State& st, Platform& p, int channel, double timeoutSec) {
  std::string& partial = (channel == 2) ? st.loop.netPartial : st.loop.tncPartial;
  if (channel == 2) st.error.fileName = "more2";
  const double start = p.clock.Seconds();
  std::string line;
  for (;;) {
    double elapsed = p.clock.Seconds() - start;
    // A start at 86399 and a reading of 1 give -86398, corrected to 2 seconds.
    if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
    if (elapsed >= timeoutSec || p.host.ShouldStop()) {
      line.swap(partial);
      partial.clear();
      break;
    }
    const std::size_t cr = partial.find('\r');
    if (cr != std::string::npos) {
      line = partial.substr(0, cr);
      partial.erase(0, cr + 1);
      break;
    }
    if (p.serial.Waiting(channel) > 0) {
      partial += p.serial.Read(channel);
      if (const int code = p.serial.TakeError(channel)) ErrorTrap(st, p, code);
    } else {
      p.host.Yield();
    }
  }
  std::size_t keep = 0;
  // Also drops the line feed that a CR LF sender leaves at the head of the next line.
  while (keep < line.size() && static_cast<unsigned char>(line[keep]) < 32 && line[keep] != 2) {
    ++keep;
  }
  line.erase(0, keep);
  return line;
}

}  // namespace kivo
