#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Start-up and the main loop until the operator quits or the host says stop.
// stationArgs are the station's own switches ("/XXX", "/B"). Returns the exit status.
int RunStation(State& state, Platform& platform, const std::vector<std::string>& stationArgs);

}  // namespace kivo
