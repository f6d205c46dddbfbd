#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The periodic pass, run by the main loop every 4.5 to 5.5 seconds.
void RunPeriodicTasks(State& st, Platform& p);

}  // namespace kivo
