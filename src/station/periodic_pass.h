#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The housekeeping pass the main loop runs every 4.5 to 5.5 seconds: stamps,
// internet watchdog, shared backup, hourly tick, alarm, idle re-ordering,
// beacons, the timed map redraw, mode corner and satellite steps, the alarm
// circle, the one-shot packet and the traffic-log save.
void PeriodicPass(State& st, Platform& p);

}  // namespace kivo
