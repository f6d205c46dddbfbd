#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "gfx/screen.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

int Count(const Screen& s, int colour) {
  int n = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < kWidth; ++x) n += s.Point(x, y) == colour;
  return n;
}

TEST(Paint, FillsUpToTheBorderColourOnly) {
  Screen s;
  s.Box(10, 10, 50, 40, 4);
  s.Line(30, 11, 30, 39, 2);  // another colour is not a border
  s.Paint(20, 20, 14, 4);
  EXPECT_EQ(s.Point(20, 20), 14);
  EXPECT_EQ(s.Point(40, 30), 14) << "fill crosses pixels of other colours";
  EXPECT_EQ(s.Point(30, 20), 14);
  EXPECT_EQ(s.Point(5, 5), 0);
  EXPECT_EQ(Count(s, 14), 39 * 29);
  EXPECT_EQ(s.penX(), 20);
  s.Paint(48, 38, 6, 4);  // the same area again: nothing of the last fill is left over
  EXPECT_EQ(Count(s, 6), 39 * 29);

  // Default border is the fill colour; a start on the border does nothing.
  s.Clear();
  s.Box(10, 10, 50, 40, 9);
  s.Paint(10, 10, 1, 9);
  EXPECT_EQ(Count(s, 1), 0);
  s.Paint(20, 20, 9);
  EXPECT_EQ(Count(s, 9), 41 * 31);
  s.Paint(-5, 20, 3, 9);
  s.Paint(INT_MAX, INT_MIN, 3, 9);
  EXPECT_EQ(Count(s, 3), 0);
}

TEST(Paint, WholeScreenAndMazesNeedNoRecursion) {
  Screen s;
  // A serpentine of one-pixel corridors: deep for a recursive fill.
  for (int y = 1; y < 350; y += 2) {
    s.Line(0, y, 639, y, 15);
    s.Pset(y % 4 == 1 ? 639 : 0, y, 0);
  }
  auto t0 = std::chrono::steady_clock::now();
  s.Paint(0, 0, 12, 15);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(Count(s, 0), 0);
  EXPECT_LT(ms, 500);
  // Filling with the colour already there still ends.
  s.Clear(5);
  s.Paint(100, 100, 5, 6);
  EXPECT_EQ(Count(s, 5), 640 * 350);
}

TEST(PaintGolden, ShapesFilled) {
  Screen s;
  s.Circle(60, 50, 40, 4);
  s.Paint(60, 50, 12, 4);
  s.Box(120, 10, 200, 90, 15);
  s.Circle(160, 50, 25, 15);
  s.Paint(125, 15, 1, 15);  // the ring between box and circle
  s.Pset(260, 20, 14);
  s.Draw("d2rg4lu4h4r4e4rf4r4g4d4lh5");  // a star
  s.Paint(260, 19, 14);
  s.Line(300, 10, 380, 90, 10);
  s.Line(380, 10, 300, 90, 10);
  s.Box(300, 10, 380, 90, 10);
  s.Paint(340, 20, 2, 10);
  s.Paint(310, 50, 3, 10);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/paint", 0, 0, 400, 100));
}

TEST(Sprites, GetAndPutXorRestoresTheScreen) {
  Screen s;
  // The cursor sprite of start-up: a filled circle in colour 14 captured small.
  s.Circle(4, 3, 4, 14);
  s.Paint(4, 3, 14);
  Sprite cursor = s.Get(0, 0, 8, 6);
  ASSERT_EQ(cursor.width, 9);
  ASSERT_EQ(cursor.height, 7);
  EXPECT_EQ(cursor.pixels[3 * 9 + 4], 14);
  EXPECT_EQ(cursor.pixels[0], 0);
  s.Clear();
  s.FillBox(100, 100, 200, 150, 3);
  s.Line(90, 120, 210, 125, 9);
  std::vector<uint8_t> before(s.page(0), s.page(0) + kWidth * 350);
  s.PutXor(96, 118, cursor);
  EXPECT_EQ(s.Point(100, 121), 14 ^ 3);
  s.PutXor(96, 118, cursor);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.page(0)));
  // Partly and wholly off screen, far off: clipped, harmless.
  for (auto [x, y] : {std::pair{-4, -3}, {636, 347}, {INT_MIN, 0}, {INT_MAX, INT_MAX}}) {
    s.PutXor(x, y, cursor);
    s.PutXor(x, y, cursor);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.page(0)));
  // Corners in any order; off-screen pixels read as 0; huge rectangles refused.
  Sprite edge = s.Get(641, 351, 636, 346);
  EXPECT_EQ(edge.width, 6);
  EXPECT_EQ(edge.height, 6);
  EXPECT_EQ(s.Get(INT_MIN, INT_MIN, INT_MAX, INT_MAX).pixels.size(), 0u);
  Sprite bad{3, 3, {1, 2}};
  s.PutXor(0, 0, bad);  // too few pixels: ignored
  EXPECT_EQ(s.Point(0, 0), 0);
}

TEST(SpritesGolden, XorOverAPattern) {
  Screen s;
  for (int x = 0; x < 120; x += 8) s.FillBox(x, 0, x + 3, 40, (x / 8) & 15);
  s.Circle(10, 10, 9, 15);
  s.Paint(10, 10, 12, 15);
  Sprite blob = s.Get(0, 0, 20, 20);
  s.PutXor(40, 5, blob);
  s.PutXor(80, 15, blob);
  s.PutXor(110, 25, blob);  // cut by the crop edge, not by the screen
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/xor", 0, 0, 140, 50));
}

}  // namespace
}  // namespace kivo::gfx
