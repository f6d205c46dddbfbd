#pragma once

#include "maps/map_parts.h"
#include "platform/platform.h"

namespace kivo {

// The ranges the view can be zoomed to, in miles across.
inline constexpr float kMinMapRange = 1.0f / 1024;
inline constexpr float kMaxMapRange = 65536;

// Zooms the map 2x a notch (in for notches above 0) so that the place under
// the pointer at x, y stays under it, and redraws.
void ZoomAtPointer(MapParts& st, Platform& p, int notches, int x, int y);
// Moves the map with a drag from x0, y0 to x1, y1: what lay under the press
// lies under the release; then redraws.
void PanByDrag(MapParts& st, Platform& p, int x0, int y0, int x1, int y1);
// Centres the map on the place at x, y and redraws.
void CentreAtPointer(MapParts& st, Platform& p, int x, int y);

}  // namespace kivo
