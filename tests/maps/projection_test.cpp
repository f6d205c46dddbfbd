/*
 * Checks the step from latitude and longitude to screen pixels, and the helpers that limit a map
 * range or round it down to a power of two. View fills a Projection by hand, and the results of
 * Xval and Yval are compared with pixel values worked out from its fields.
 */
#include "core/projection.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

Projection View(float lat, float lon, float range, float cosLat = 1) {
  Projection pr;
  pr.centerLat = lat;
  pr.centerLon = lon;
  pr.mapRange = range;
  pr.mapScaleK = 10000 / range;
  pr.aspectX = kAspect * cosLat;
  return pr;
}

TEST(Projection, FarOffPointsGiveTwentyThousand) {
  Projection pr = View(40, 90, 16);
  // 2.5 x range degrees west of the centre: far off to the left.
  EXPECT_EQ(Xval(pr, 90 + 2.5f * 16), -kFarOff);
  EXPECT_EQ(Xval(pr, 90 - 2.5f * 16), kFarOff);
  // Exactly twice the range east is still projected.
  EXPECT_FLOAT_EQ(Xval(pr, 90 - 2 * 16), 320 + 2 * 16 * 625 * kAspect);
  EXPECT_EQ(Yval(pr, 40 - 2.5f * 16), kFarOff);
  EXPECT_EQ(Yval(pr, 40 + 2.5f * 16), -kFarOff);
  EXPECT_FLOAT_EQ(Yval(pr, 40 + 2 * 16), 175 - 2 * 16 * 625);
}

TEST(Projection, ScaleAndAspect) {
  Projection pr = View(0, 90, 16);
  // 0.01 degree is 6.25 pixels at 625 pixels per degree, and kAspect widens that to 8.57.
  EXPECT_NEAR(Xval(pr, 90 - 0.01f), 328.57f, 0.01f);
  EXPECT_FLOAT_EQ(Xval(pr, 90), 320);
  EXPECT_FLOAT_EQ(Yval(pr, 0), 175);
  pr.screenYScale = 4.0f / 7;
  pr.screenYCenter = 100;
  EXPECT_NEAR(Yval(pr, -0.01f), 100 + 0.01f * 625 * 4 / 7, 0.001f);
}

TEST(Projection, RangeLimits) {
  const struct {
    float range, scale, expected;
  } kCases[] = {
      {10000, 600, 8192}, {0.1f, 600, 0.125f}, {0.01f, 3000, 0.03125f},
      {0.1f, 3000, 0.1f}, {64, 600, 64},       {-5, 600, 64},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.range);
    // The lower limit depends on the scale: 0.1 becomes 0.125 at scale 600 but stands at 3000. A
    // negative range gives 64, not the lower limit.
    EXPECT_FLOAT_EQ(LimitMapRange(c.range, c.scale), c.expected);
  }
}

TEST(Projection, PowerOfTwoFloor) {
  const struct {
    float in, out;
  } kCases[] = {{300, 256}, {256, 256}, {0.3f, 0.25f}, {100, 64}, {1, 1}, {0.2f, 0.125f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_FLOAT_EQ(PowerOfTwoFloor(c.in), c.out);
  }
}

}  // namespace
}  // namespace kivo
