#include "station/periodic.h"

#include <cmath>

#include "core/station_table.h"

namespace kivo {

// The full pass (watchdog, hour tick, alarm, beacons, ...) plugs in as a
// hook; without it the stamps still move on.
void RunPeriodicTasks(State& st, Platform& p) {
  if (st.hooks.periodicPass) {
    st.hooks.periodicPass(st, p);
    // A pass that forgot its next due time would otherwise run on every loop pass.
    if (std::fabs(p.clock.Seconds() - st.loop.periodicDue) > 4.5) {
      st.loop.periodicDue = p.clock.Seconds() + p.host.Random();
    }
    return;
  }
  st.loop.periodicDue = p.clock.Seconds() + p.host.Random();
  MakeStamps(st, p.clock);
}

}  // namespace kivo
