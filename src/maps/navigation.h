#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Moves the cursor (and the view, unless the last command was "G") to row currentStation.
void GoToStation(State& st, Platform& p);
// Re-centres the view on the cursor and redraws.
void RecentreAtCursor(State& st, Platform& p);

}  // namespace kivo
