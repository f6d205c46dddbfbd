#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Moves the cursor (and the view, unless the last command was "G") to row currentStation.
void GoToStation(State& st, Platform& p);
// Whether a place (longitude west positive) lies on the map as last drawn.
bool InView(State& st, float lat, float lon);
// Centres the view on row currentStation when its position lies off the map,
// keeping the range, and redraws; false when it was in view or has no position.
bool BringIntoView(State& st, Platform& p);
// Re-centres the view on the cursor and redraws.
void RecentreAtCursor(State& st, Platform& p);

}  // namespace kivo
