#include "symbols/alarm_circle.h"

#include "core/projection.h"
#include "gfx/screen.h"

namespace kivo {

namespace {

constexpr float kLargestRadius = 30000;

}  // namespace

void DrawAlarmCircle(SymbolParts& st, Platform& p) {
  const float degrees = st.settings.alarmRadius;
  if (degrees == 0 || st.screen.textScreen) return;
  // Circle radii run along x, where a degree takes the pixel shape's 1.37
  // times the pixels it takes along y (as on the equator).
  const float radius = degrees * st.view.mapScaleK * 1.37f;
  if (!(radius < kLargestRadius)) return;
  const float x = Xval(st, static_cast<float>(st.tables.ownLon));
  const float y = Yval(st, static_cast<float>(st.tables.ownLat));
  p.screen.Circle(gfx::ToPixel(x), gfx::ToPixel(y), gfx::ToPixel(radius), 12);
}

}  // namespace kivo
