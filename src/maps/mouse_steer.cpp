#include "maps/mouse_steer.h"

#include <algorithm>
#include <cmath>

#include "core/projection.h"
#include "maps/map_index.h"
#include "symbols/cursor.h"

namespace kivo {
namespace {

struct Place {
  float lat = 0;
  float lon = 0;  // west positive
};

float PixelsPerDegree(const MapParts& st) {
  return st.view.mapScaleK > 0 ? st.view.mapScaleK : 625;
}

// The place drawn at pixel x, y by the last plot.
Place PlaceAt(const MapParts& st, int x, int y) {
  const float k = PixelsPerDegree(st);
  return {st.settings.centerLat -
              (static_cast<float>(y) - st.screen.screenYCenter) / (k * st.screen.screenYScale),
          st.settings.centerLon - (static_cast<float>(x) - 320) / (k * st.view.aspectX)};
}

// Sets the view's centre at this range so that the place is drawn at x, y;
// the width of a degree of longitude follows the new centre's latitude, as
// the next plot will draw it.
void PutPlaceAt(MapParts& st, Place at, int x, int y, float range) {
  Settings& s = st.settings;
  const float k = 10000 / range;
  s.mapRange = range;
  s.centerLat =
      at.lat + (static_cast<float>(y) - st.screen.screenYCenter) / (k * st.screen.screenYScale);
  const float aspect = kAspect * static_cast<float>(std::cos(s.centerLat / 57.296f));
  s.centerLon = at.lon + (static_cast<float>(x) - 320) / (k * aspect);
}

void CursorTo(MapParts& st, Platform& p, Place at) {
  st.view.cursorLat = at.lat;
  st.view.cursorLon = at.lon;
  MoveCursor(st, p);
}

}  // namespace

void ZoomAtPointer(MapParts& st, Platform& p, int notches, int x, int y) {
  if (notches == 0) return;
  Settings& s = st.settings;
  const Place under = PlaceAt(st, x, y);
  const float wanted = s.mapRange * static_cast<float>(std::pow(2.0, -notches));
  const float range = std::clamp(wanted, kMinMapRange, kMaxMapRange);
  if (range == s.mapRange) return;
  const float ratio = range / s.mapRange;
  PutPlaceAt(st, under, x, y, range);
  st.map.borderRange = std::clamp(st.map.borderRange * ratio, kMinMapRange, kMaxMapRange);
  SelectMap(st, p);
  CursorTo(st, p, under);
}

void PanByDrag(MapParts& st, Platform& p, int x0, int y0, int x1, int y1) {
  const Place from = PlaceAt(st, x0, y0);
  PutPlaceAt(st, from, x1, y1, st.settings.mapRange);
  SelectMap(st, p);
  CursorTo(st, p, from);
}

void CentreAtPointer(MapParts& st, Platform& p, int x, int y) {
  const Place at = PlaceAt(st, x, y);
  st.settings.centerLat = at.lat;
  st.settings.centerLon = at.lon;
  SelectMap(st, p);
  CursorTo(st, p, at);
}

}  // namespace kivo
