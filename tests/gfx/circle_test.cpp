/*
 * Draws circles, ellipses and arcs on a Screen and judges them by the pixels read back. Extents
 * show that radii follow the monitor's shape and the aspect argument, and a fill from the corner
 * shows which pixels an outline encloses. Curves with huge radii or far-off centres are held to a
 * time limit, and mixed shapes are compared with stored images in modes 9 and 8.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <numbers>

#include "gfx/screen.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

constexpr double kPi = std::numbers::pi;

struct Extent {
  // The sides start inverted, so the first matching pixel sets all four. With no match they keep
  // these values and count stays 0, so look at count before trusting a side.
  int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
  int count = 0;
};

Extent ExtentOf(const Screen& s, int colour) {
  Extent e;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < kWidth; ++x)
      if (s.Point(x, y) == colour) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        ++e.count;
      }
  return e;
}

TEST(Circles, RoundOnAFourByThreeMonitorInBothHeights) {
  // The y radius is 96 * (4/640) / (3/height): 96 * 0.729 = 70 at 350 lines and 96 * 0.417 = 40 at
  // 200.
  const struct {
    int mode;
    int halfHeight;  // y radius of a circle of x radius 96
  } kCases[] = {{9, 70}, {8, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    Screen s;
    s.SetMode(c.mode);
    int cy = s.height() / 2;
    s.Circle(320, cy, 96, 14);
    Extent e = ExtentOf(s, 14);
    EXPECT_EQ(e.left, 320 - 96);
    EXPECT_EQ(e.right, 320 + 96);
    EXPECT_EQ(e.top, cy - c.halfHeight);
    EXPECT_EQ(e.bottom, cy + c.halfHeight);
    // On the monitor a pixel is (4/640) wide and (3/height) high.
    double w = 2 * 96 * 4.0 / 640, h = 2 * c.halfHeight * 3.0 / s.height();
    EXPECT_NEAR(w / h, 1.0, 0.02);
    EXPECT_EQ(s.penX(), 320);
    EXPECT_EQ(s.penY(), cy);
  }
}

TEST(Circles, AspectAboveOneTakesTheRadiusAlongY) {
  Screen s;
  // Above 1 the aspect divides the x radius: 40 stays vertical and 40 / 2.0 = 20 is horizontal,
  // giving spans of 80 and 40.
  s.Ellipse(100, 100, 40, 9, 2.0);
  Extent e = ExtentOf(s, 9);
  EXPECT_EQ(e.bottom - e.top, 80);
  EXPECT_EQ(e.right - e.left, 40);
  s.Clear();
  s.Ellipse(100, 100, 40, 9, 0.5);
  e = ExtentOf(s, 9);
  EXPECT_EQ(e.bottom - e.top, 40);
  EXPECT_EQ(e.right - e.left, 80);
  s.Clear();
  s.Circle(50, 50, 0, 9);
  EXPECT_EQ(ExtentOf(s, 9).count, 1);
  // Uses another colour, because the single pixel of the radius 0 circle is still on the screen in
  // colour 9.
  s.Circle(50, 50, -5, 10);
  EXPECT_EQ(ExtentOf(s, 10).count, 0);
}

TEST(Circles, OutlineIsClosedSoAFillStaysInside) {
  // The largest radius, 170 around row 175, reaches rows 5 to 345, so the fill from the corner can
  // pass above and below the shape.
  for (int r : {1, 2, 3, 4, 5, 6, 9, 10, 11, 17, 33, 100, 170}) {
    for (double aspect : {0.3, 0.7291667, 1.0, 1.3125, 3.0}) {
      SCOPED_TRACE(testing::Message() << r << " " << aspect);
      Screen s;
      s.Ellipse(320, 175, r, 4, aspect);
      s.Paint(0, 0, 1, 4);
      // Whatever the outside fill did not reach lies inside the ellipse.
      double rx = aspect <= 1 ? r : r / aspect, ry = aspect <= 1 ? r * aspect : r;
      for (int y = 0; y < 350; ++y)
        for (int x = 0; x < kWidth; ++x) {
          if (s.Point(x, y) != 0) continue;
          double u = (x - 320) / rx, v = (y - 175) / ry;
          ASSERT_LT(u * u + v * v, 1.0) << x << "," << y;
        }
    }
  }
}

TEST(Circles, HugeRadiiAndFarCentresAreFast) {
  Screen s;
  auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 200; ++k) {
    s.Circle(320, 175, 1000000000, 1);
    // Centre and radius at the ends of int: sums and squares of these do not fit 32 bits.
    s.Circle(INT_MIN, INT_MIN, INT_MAX, 2);
    s.Circle(20000, 20000, 19800, 3);
    s.Circle(-20000, 175, 30000, 4);
    s.Arc(320, 175, 1000000, 5, 0.5, 1.0);
    s.Ellipse(320, 175, 100000, 6, 1e-9);
    s.Ellipse(320, 175, 100000, 7, 1e9);
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 3000);
  // A circle around a far centre still shows its near edge.
  s.Clear();
  // The rim crosses the centre row at -20000 + 20100 = column 100.
  s.Circle(-20000, 175, 20100, 4);
  EXPECT_EQ(s.Point(100, 175), 4);
}

TEST(CirclesGolden, CirclesArcsAndEllipses) {
  Screen s;
  for (int r = 2; r <= 40; r += 6) s.Circle(50, 60, r, 15);
  s.Circle(150, 60, 20, 14);
  s.Ellipse(150, 60, 20, 12, 0.75);
  s.Ellipse(220, 60, 20, 11, 1.3125);
  s.Ellipse(280, 60, 25, 10, 0.2);
  s.Arc(360, 60, 40, 13, 0, kPi / 2);
  s.Arc(360, 60, 30, 9, kPi, 2 * kPi);
  s.Arc(450, 60, 35, 10, -kPi / 4, -7 * kPi / 4);  // a pie with its radii
  s.Arc(540, 60, 35, 14, 3 * kPi / 2, kPi / 2);    // across east
  s.Circle(600, 120, 80, 2);                       // cut by the right edge
  for (int r : {3, 4, 5, 6, 9, 10, 11}) s.Circle(30 + r * 16, 150, r, 7);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/circles", 0, 0, 640, 170));
  s.SetMode(8);
  for (int r = 2; r <= 40; r += 6) s.Circle(50, 60, r, 15);
  s.Arc(160, 60, 40, 13, kPi / 4, 3 * kPi / 4);
  // 0.75 / (4/7) is 1.3125, an aspect above 1, so the 5 is the y radius.
  s.Ellipse(250, 60, 5, 14, 0.75 / (4.0 / 7));
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/circles-mode8", 0, 0, 320, 110));
}

}  // namespace
}  // namespace kivo::gfx
