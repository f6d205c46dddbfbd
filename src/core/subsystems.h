#pragma once

#include "core/state.h"

namespace kivo {

// Plugs every subsystem into the core's hook points; a fresh State has only
// the stand-ins. The program does this once before start-up.
void InstallSubsystems(State& st);

}  // namespace kivo
