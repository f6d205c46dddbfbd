#include "core/periodic.h"

#include "core/station_table.h"

namespace kivo {

// TODO(periodic pass): the watchdog, hour tick, alarm, re-ordering, beacon
// scheduler, satellite step, one-shot packet and log save join the clock
// stamps here.
void RunPeriodicTasks(State& st, Platform& p) {
  st.loop.periodicDue = p.clock.Seconds() + p.host.Random();
  MakeStamps(st, p.clock);
}

}  // namespace kivo
