#pragma once

#include <string>
#include <string_view>

#include "maps/map_parts.h"
#include "platform/platform.h"

namespace kivo {

// What the caller redraws after a map menu.
enum MapMenuResult {
  kMapNothing = 0,
  kMapSelect = 1,
  kMapStations = 2,
  kMapPlotLabels = 3,
  kMapPendingKey = 4,  // a paging key waits in state.loop.lineBuffer
  kMapBorders = 6,
  kMapSwapPrevious = 7,
  kMapSaveView = 8,
  kMapNewIndex = 9,
};

int MapsMenu(MapParts& st, Platform& p);
int FeaturesMenu(MapParts& st, Platform& p);
void OverlayMenu(MapParts& st, Platform& p);
void TrafficPlot(MapParts& st, Platform& p);
// The cursor position in the early compressed form, top left.
void FormatPlot(MapParts& st, Platform& p);
// The grid squares over the map (when lines is nonzero) and the cursor's
// locator readout; returns the locator.
std::string GridSquarePlot(MapParts& st, Platform& p, int lines);
void ChooseMapList(MapParts& st, Platform& p);
// Runs the redraw a menu result asks for (all but 4 and 8, which the key
// dispatcher handles).
void RunMapMenuResult(MapParts& st, Platform& p, int result);

// Limits the range by the kind of station the view will centre on.
void ClampRangeForSymbol(MapParts& st, std::string_view symbolPair);
// The present view becomes the home view that the End key returns to.
void TakeHomeView(MapParts& st);
// A view holding every station that has a position (needs three rows or more).
void FitAllStations(MapParts& st);

// The digit-key views: recall (when the preset's latitude is not 0) selects the map.
bool RecallMapPreset(MapParts& st, Platform& p, int digit);
void SaveMapPreset(MapParts& st, int digit);

// Mouse movement moves the cursor; right click opens the zoom bar, left click
// picks from it or posts Enter (on the map at its release: a drag pans, a
// double-click centres); the wheel zooms around the pointer.
void MouseInput(MapParts& st, Platform& p, int buttons, int x, int y, int wheel = 0);

}  // namespace kivo
