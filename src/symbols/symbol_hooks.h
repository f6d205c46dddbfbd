#pragma once

#include "station/state.h"

namespace kivo {

// Plugs station drawing, the cursor and the JUST banner into the engine's
// and the map's hooks.
void InstallSymbolHooks(State& st);

}  // namespace kivo
