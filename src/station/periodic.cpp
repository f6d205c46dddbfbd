#include "station/periodic.h"

#include <cmath>

#include "station/periodic_pass.h"

namespace kivo {

void RunPeriodicTasks(State& st, Platform& p) {
  PeriodicPass(st, p);
  // A pass that forgot its next due time would otherwise run on every loop pass.
  if (std::fabs(p.clock.Seconds() - st.loop.periodicDue) > 4.5) {
    st.loop.periodicDue = p.clock.Seconds() + p.host.Random();
  }
}

}  // namespace kivo
