#pragma once

#include <string>
#include <string_view>

#include "maps/map_parts.h"
#include "platform/platform.h"

namespace kivo {

// A number as the screen prints it: a blank (or "-") and up to seven
// significant digits, ".5" rather than "0.5".
std::string NumberText(float value);

// The full redraw after a change of view: the map, borders and labels, the
// stations, the range box and the cursor.
void RedrawMap(MapParts& st, Platform& p);
// Draws the current slot's polylines (polling the keyboard once per polyline:
// a key ends the walk and waits in state.loop.lineBuffer); true when a key did.
bool PltLines(MapParts& st, Platform& p);
// The centre mark and, in the borders view, the frame of one index entry.
void MapBrdrs(MapParts& st, Platform& p, float lon, float lat, float range, std::string_view name,
              bool fill);
// Every index entry's borders (filled first when asked), then the banner or the labels.
void PlotBordersAndLabels(MapParts& st, Platform& p);
// The current slot's place labels visible at this range.
void PlotLabels(MapParts& st, Platform& p);
// One label ending just left of (x, y); "$" and "#" texts carry a symbol.
void dolabels(MapParts& st, Platform& p, float x, float y, std::string_view text, int rowOffset);
// The command keys' summary on the bottom row, under the map and the list pages.
inline constexpr std::string_view kCommandSummary =
    " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  | MENUS: Cntrls File Input Map Ops WX @Setup  ";
void CommandSummaryLine(MapParts& st, Platform& p);
// "Use F1 for HELP" beside the map.
void MapHelpHint(MapParts& st, Platform& p);
void DrawRangeBox(MapParts& st, Platform& p);
void DrawScaleBar(MapParts& st, Platform& p);
void BordersBanner(MapParts& st, Platform& p);

}  // namespace kivo
