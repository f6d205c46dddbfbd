/*
 * Checks lines and boxes, above all when their ends lie far off screen. Clipped lines are compared
 * pixel by pixel with a slow reference that walks the full length and drops what falls outside.
 * Extreme coordinates and masses of short lines have time limits, and stored images cover slopes,
 * style masks, boxes and far-off shapes in both screen heights.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <vector>

#include "gfx/screen.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

// Every pixel of a line stepped one by one, for comparison with the clipped one.
std::vector<uint8_t> SteppedLine(int height, int x1, int y1, int x2, int y2, uint8_t c,
                                 uint16_t style) {
  std::vector<uint8_t> px(size_t(kWidth) * size_t(height), 0);
  // 64 bits are needed for the products below: with ends 40000 apart, 2 * 40000 * 40000 is 3.2
  // billion, beyond a 32-bit int.
  int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  int64_t n = std::max(std::abs(dx), std::abs(dy));
  for (int64_t i = 0; i <= n; ++i) {
    int64_t x, y;
    // Steps along the longer axis, with ties going to x. A single point has n = 0 and lands here
    // too, so this branch guards its division, while the other has |dy| > |dx| and thus n > 0.
    if (std::abs(dx) >= std::abs(dy)) {
      x = x1 + (dx < 0 ? -i : i);
      // Rounds i * |dy| / n to the nearest, halves up, before the sign is applied, so lines going
      // up and down mirror each other. With dx = 4 and dy = 1, step 1 gives 6/8 = 0 and step 2
      // gives 8/8 = 1.
      int64_t q = n ? (2 * i * std::abs(dy) + n) / (2 * n) : 0;
      y = y1 + (dy < 0 ? -q : q);
    } else {
      y = y1 + (dy < 0 ? -i : i);
      int64_t q = (2 * i * std::abs(dx) + n) / (2 * n);
      x = x1 + (dx < 0 ? -q : q);
    }
    // The top bit belongs to the first pixel, and i counts from the true start even off screen. A
    // clipped line must therefore enter the mask in mid-pattern: 0x00FF skips steps 0 to 7 and
    // draws 8 to 15.
    if (!(style & (0x8000 >> (i % 16)))) continue;
    if (x >= 0 && x < kWidth && y >= 0 && y < height) px[size_t(y * kWidth + x)] = c;
  }
  return px;
}

TEST(Lines, ClippedLinesMatchLinesSteppedPixelByPixel) {
  const struct {
    int x1, y1, x2, y2;
    uint16_t style;
  } kCases[] = {
      {-20000, -20000, 20000, 20000, 0xFFFF}, {-20000, 175, 20000, 180, 0x00FF},
      {320, -20000, 330, 20000, 0xF0F0},      {20000, -3000, -19000, 400, 0xFFFF},
      {-15000, 349, 900, 0, 0x8001},          {639, 20000, 0, -20000, 0x00FF},
      {-20000, 0, 20000, 0, 0xFFFF},          {5, 5, 5, 5, 0xFFFF},
      {-20000, 20000, 20000, -20000, 0x5555}, {-1, -1, 641, 351, 0xFFFF},
      {100, 100, 101, 20000, 0xFFFF},         {-7, 300, 700, 299, 0x0F0F},
  };
  for (int height : {350, 200}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << height << ": (" << c.x1 << "," << c.y1 << ")-(" << c.x2
                                      << "," << c.y2 << ")");
      Screen s;
      s.SetMode(height == 350 ? 9 : 8);
      s.Line(c.x1, c.y1, c.x2, c.y2, 11, c.style);
      auto want = SteppedLine(height, c.x1, c.y1, c.x2, c.y2, 11, c.style);
      ASSERT_TRUE(std::equal(want.begin(), want.end(), s.page(0)));
      // The pen goes to the end asked for, not to the point where the line was clipped, so a
      // following LineTo keeps its slope.
      EXPECT_EQ(s.penX(), c.x2);
      EXPECT_EQ(s.penY(), c.y2);
    }
  }
}

TEST(Lines, ExtremeCoordinatesAreHarmlessAndFast) {
  Screen s;
  auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 2000; ++k) {
    // The distance between these ends is 2^32 - 1, which overflows int if subtracted directly.
    s.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
    s.Line(INT_MAX, INT_MIN, INT_MIN, INT_MAX, 2, 0x00FF);
    s.Line(-1000000000, 10, 1000000000, 10, 3);
    s.Line(320, -1000000000, 320, 1000000000, 4);
    s.Line(INT_MIN, 0, INT_MIN, INT_MAX, 5);
    s.LineTo(ToPixel(1e30), ToPixel(-1e30), 6);
    s.Box(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 7, 0xF0F0);
    // Starts at row 400, below the 350 lines, so nothing may be drawn.
    s.FillBox(INT_MIN, 400, INT_MAX, INT_MAX, 8);
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 2000) << "far-off lines must not be stepped through";
  // Within a round the horizontal line in 3 is drawn after the diagonals, and the vertical one in
  // 4 after that, so column 320 alone differs on row 10.
  for (int x = 0; x < kWidth; ++x)
    if (x != 320) {
      EXPECT_EQ(s.Point(x, 10), 3) << x;
    }
  EXPECT_EQ(s.Point(320, 10), 4);
  // Not-a-number has no nearest pixel and ends at the upper limit, the same one that large values
  // are held to.
  EXPECT_EQ(ToPixel(std::nan("")), 1000000000);
  EXPECT_EQ(ToPixel(-1e300), -1000000000);
  EXPECT_EQ(ToPixel(2.5), 2) << "half to even, as the PC rounds";
  EXPECT_EQ(ToPixel(3.5), 4);
}

TEST(Lines, AThousandShortLinesAreCheap) {
  Screen s;
  auto t0 = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 20; ++frame) {
    s.Clear();
    for (int k = 0; k < 3000; ++k) {
      int x = (k * 37) % 640, y = (k * 53) % 350;
      s.Pset(x, y, k & 15);
      s.LineTo(x + 9, y + (k % 7) - 3, k & 15);
    }
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Generous: a debug or sanitizer build on a slow machine.
  EXPECT_LT(ms / 20, 50);
}

TEST(LinesGolden, SlopesStylesAndBoxes) {
  Screen s;
  // A fan of lines from one point, every slope.
  for (int k = 0; k <= 16; ++k) {
    s.Line(80, 80, 10 + k * 140 / 16, 10, 15);
    s.Line(80, 80, 150, 10 + k * 140 / 16, 14);
  }
  // Style masks: solid, 0x00FF (railroads), 0xF0F0, 0x5555, 63 (DF quality 3).
  const uint16_t kStyles[] = {0xFFFF, 0x00FF, 0xF0F0, 0x5555, 63};
  int y = 20;
  for (uint16_t st : kStyles) {
    s.Line(180, y, 400, y, 10, st);
    s.Line(180, y + 4, 400, y + 24, 11, st);
    y += 32;
  }
  s.Box(420, 10, 520, 60, 12);
  // Corners are given bottom first here, and right first in the FillBox in colour 2, to cover both
  // orders.
  s.Box(540, 60, 630, 10, 13, 0x00FF);
  s.FillBox(420, 80, 470, 120, 9);
  s.FillBox(520, 120, 480, 80, 2);
  s.Box(-10, 140, 100, 190, 3);
  s.FillBox(600, 150, 700, 170, 5);
  s.Pset(200, 200, 15);
  // Each LineTo starts where the last one ended, so the three close a triangle at (200, 200).
  s.LineTo(260, 180, 15);
  s.LineTo(300, 220, 12, 0x00FF);
  s.LineTo(200, 200, 10);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/lines", 0, 0, 640, 230));
}

}  // namespace
}  // namespace kivo::gfx

namespace kivo::gfx {
namespace {

// Far-off ends as the projection hands them over (+-20000) and beyond.
void DrawFarOff(Screen& s) {
  const int cy = s.height() / 2;
  s.Line(-20000, -20000, 20000, 20000, 15);
  s.Line(320, cy, 20000, cy - 3000, 14, 0x00FF);
  s.Line(320, cy, -20000, 20000, 10);
  // A Pset outside the screen still moves the pen, and the LineTo depends on that for its start.
  s.Pset(-20000, 40, 11);
  s.LineTo(20000, 60, 11);
  s.Line(INT_MIN, s.height() - 5, INT_MAX, s.height() - 5, 12, 0xF0F0);
  s.Box(-20000, 10, 600, 20000, 9);
  s.FillBox(620, -1000000000, 1000000000, 30, 2);
  s.Circle(320, cy, 20000, 4);
  // The right edge crosses the centre row at -19700 + 20000 = column 300.
  s.Circle(-19700, cy, 20000, 5);
  const double aspect = s.defaultAspect();
  // The centre is lifted by the y radius, so the lowest point of the circle touches about row 60
  // in either height.
  s.Circle(320, 60 - ToPixel(20000 * aspect), 20000, 13);
  s.Circle(20000, 20000, 1000000000, 6);
  // The centre lies one y radius below the row 20 above the bottom, and 1.4 to 1.7 straddles a
  // quarter turn (1.571), so just the top of the curve shows.
  s.Arc(320, s.height() - 20 + ToPixel(20100 * aspect), 20100, 3, 1.4, 1.7);
}

TEST(ClipGolden, FarOffCoordinatesInBothHeights) {
  Screen s;
  DrawFarOff(s);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/clip350"));
  s.SetMode(8);
  DrawFarOff(s);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/clip200"));
}

}  // namespace
}  // namespace kivo::gfx
