#include "symbols/alarm_circle.h"

#include <gtest/gtest.h>

#include "core/projection.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// How many pixels of colour 12 the circle leaves on a cleared screen.
int RedPixels(const gfx::Screen& screen) {
  int n = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) n += screen.Point(x, y) == 12;
  }
  return n;
}

TEST(AlarmCircle, DrawnAroundTheOwnPositionUnlessOffOrTooLarge) {
  const struct {
    float radius;
    float mapRange;
    bool textScreen;
    bool drawn;
  } kCases[] = {
      {0.2f, 64, false, true},
      {0, 64, false, false},      // off
      {0.2f, 64, true, false},    // text mode
      {2, 0.125f, false, false},  // 2 x 80000 x 1.37 pixels: beyond 30000
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.radius << " at " << c.mapRange);
    test::TestStation t;
    State& st = t.state;
    st.settings.centerLat = 40;
    st.settings.centerLon = 90;
    st.settings.mapRange = c.mapRange;
    st.view.mapScaleK = 10000.0f / c.mapRange;
    st.view.aspectX = kAspect;
    st.tables.ownLat = 40.1;
    st.tables.ownLon = 90.1;
    st.settings.alarmRadius = c.radius;
    st.screen.textScreen = c.textScreen;
    t.screen.Clear();
    DrawAlarmCircle(st, t.platform);
    if (!c.drawn) {
      EXPECT_EQ(RedPixels(t.screen), 0);
      continue;
    }
    // 0.2 degree at 156.25 pixels to the degree: 43 pixels along x.
    const int x = gfx::ToPixel(Xval(st, 90.1f));
    const int y = gfx::ToPixel(Yval(st, 40.1f));
    EXPECT_EQ(t.screen.Point(x + 43, y), 12);
    EXPECT_EQ(t.screen.Point(x - 43, y), 12);
    EXPECT_EQ(t.screen.Point(x, y), 0);
  }
}

}  // namespace
}  // namespace kivo
