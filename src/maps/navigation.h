#pragma once

#include "maps/map_parts.h"
#include "platform/platform.h"

namespace kivo {

// Moves the cursor (and the view, unless the last command was "G") to row currentStation.
void GoToStation(MapParts& st, Platform& p);
// Whether a place (longitude west positive) lies on the map as last drawn.
bool InView(MapParts& st, float lat, float lon);
// Centres the view on row currentStation when its position lies off the map,
// keeping the range, and redraws; false when it was in view or has no position.
bool BringIntoView(MapParts& st, Platform& p);
// Re-centres the view on the cursor and redraws.
void RecentreAtCursor(MapParts& st, Platform& p);

}  // namespace kivo
