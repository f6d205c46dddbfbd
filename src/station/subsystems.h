#pragma once

#include "station/state.h"

namespace kivo {

// Plugs every subsystem into the core's hook points; a fresh State has only
// the stand-ins. The program (and whole-station tests) call it before RunStation.
void InstallSubsystems(State& st);

}  // namespace kivo
