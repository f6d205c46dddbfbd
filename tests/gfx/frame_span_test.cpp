#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/screen.h"

namespace kivo::gfx {
namespace {

// A frame's edge pixel by pixel: every pixel that is not glyph ink at the
// moment it is reached takes the colour.
void FramePixels(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  auto edge = [&](int xa, int ya, int xb, int yb) {
    for (int y = ya; y <= yb; ++y) {
      for (int x = xa; x <= xb; ++x) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kMaxHeight && !s.GlyphInk(x, y))
          s.activePixels()[y * kWidth + x] = colour;
      }
    }
  };
  edge(x1, y1, x2, y1);
  edge(x1, y2, x2, y2);
  edge(x1, y1, x1, y2);
  edge(x2, y1, x2, y2);
}

// Text in several colours, some of its ink drawn over since in another.
void Fill(Screen& s, int rows) {
  const std::string text =
      "$Q_gjpqy^`|!\"#&'()/0123456789<>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]bdfhiklt{}~ \xdb\xb0\xc4";
  for (int row = 1; row <= rows; ++row) {
    s.PrintAt(row, 1 + row % 5, text.substr(std::size_t(row) % 7), 1 + row % 15);
  }
  for (int x = 0; x < kWidth; x += 7) s.Line(x, 0, x + 40, 349, x % 16);
}

TEST(FrameSpan, SparesTheSameInkAsEachPixelLookedAtAlone) {
  const struct {
    int rows, x1, x2, y1, y2, colour;
  } kCases[] = {
      {25, 0, 639, 14 * 3, 14 * 4 - 1, 12},  // a whole row's frame
      {43, 0, 639, 8 * 10, 8 * 11 - 1, 11},
      {25, 3, 100, 0, 349, 15},  // unaligned ends, the whole height
      {43, 5, 6, 1, 343, 2},     // within one cell
      {43, 9, 631, 7, 8, 9},
      {25, -20, 700, -5, 360, 4},    // off screen on every side
      {43, 600, 700, 340, 349, 13},  // below the last text row
      {25, 436, 639, 0, 14, 3},      // the corner
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.rows << " rows, " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Screen s, reference;
    for (Screen* scr : {&s, &reference}) {
      ASSERT_EQ(scr->SetTextRows(c.rows), 0);
      Fill(*scr, c.rows);
    }
    s.Box(c.x1, c.y1, c.x2, c.y2, c.colour);
    FramePixels(reference, c.x1, c.y1, c.x2, c.y2, c.colour);
    EXPECT_EQ(std::memcmp(s.page(0), reference.page(0), std::size_t(kWidth) * kMaxHeight), 0);
  }
}

}  // namespace
}  // namespace kivo::gfx
