#include "core/port_line.h"

#include "core/error_trap.h"

namespace kivo {
namespace {

constexpr double kSecondsPerDay = 86400;

}  // namespace

LineAssembly& PortAssembly(CoreParts& st, int channel) {
  return channel == 2 ? st.loop.netLine : st.loop.tncLine;
}

std::string ReadPortLine(CoreParts& st, Platform& p, int channel, double timeoutSec) {
  LineAssembly& a = PortAssembly(st, channel);
  if (channel == 2) st.error.fileName = "more2";
  const double start = p.clock.Seconds();
  std::string line;
  for (;;) {
    if (TakeAssembledLine(a, line)) return line;
    double elapsed = p.clock.Seconds() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
    if (elapsed >= timeoutSec || p.host.ShouldStop()) return TakeUnfinished(a);
    const Gathered g = GatherLine(a, p.serial, channel, p.clock.Elapsed(), st.loop.drops);
    if (g.error != 0) ErrorTrap(st, p, g.error);
    if (!g.bytes) p.host.Yield();
  }
}

}  // namespace kivo
