/*
 * Checks the state around the drawing: modes with their heights and text rows, the two pages, the
 * palette, single pixels at the screen's edges, and PNG files. Setters answer 0 when they succeed
 * and 5 when they refuse, and a refusal is expected to leave the earlier state in place. Two
 * stored images cover the palette bars and a frame in mode 8.
 */
#include "gfx/screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/png.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

TEST(ScreenModes, HeightsRowsAndRefusals) {
  Screen s;
  EXPECT_EQ(s.mode(), 9);
  EXPECT_EQ(s.height(), 350);
  EXPECT_EQ(s.cellHeight(), 14);
  EXPECT_EQ(s.SetTextRows(43), 0);
  EXPECT_EQ(s.cellHeight(), 8);
  EXPECT_EQ(s.SetMode(8), 0);
  EXPECT_EQ(s.height(), 200);
  // The mode change drops the 43 rows set before and returns to 25.
  EXPECT_EQ(s.textRows(), 25);
  EXPECT_EQ(s.cellHeight(), 8);
  EXPECT_EQ(s.SetTextRows(43), 5) << "43 rows need 350 lines";
  EXPECT_EQ(s.SetMode(2), 0);
  EXPECT_EQ(s.SetMode(13), 5);
  EXPECT_EQ(s.mode(), 2);

  // The first flag turns mode 9 away and the second mode 8, as the calls below show. The last two
  // between them bar 43 rows and the second page, while mode 2 stays available under all of these
  // settings.
  s.Refuse(true, false, true, true);
  EXPECT_EQ(s.SetMode(9), 5);
  EXPECT_EQ(s.mode(), 2) << "a refused mode leaves the old one";
  EXPECT_EQ(s.SetMode(8), 0);
  s.Refuse(true, true, true, true);
  EXPECT_EQ(s.SetMode(8), 5);
  EXPECT_EQ(s.SetMode(2), 0);
  s.Refuse(false, false, true, true);
  EXPECT_EQ(s.SetMode(9), 0);
  EXPECT_EQ(s.SetTextRows(43), 5);
  EXPECT_EQ(s.SetTextRows(25), 0);
  EXPECT_EQ(s.SetPages(1, 1), 5);
  EXPECT_EQ(s.SetPages(0, 1), 5);
  EXPECT_EQ(s.SetPages(0, 0), 0);
  EXPECT_EQ(s.SetPages(2, 0), 5);
  EXPECT_EQ(s.SetPages(-1, 0), 5);
}

TEST(ScreenPages, DrawingGoesToTheActivePageOnly) {
  Screen s;
  // The first argument is the page drawn on, the second the page shown.
  ASSERT_EQ(s.SetPages(1, 0), 0);
  s.Clear(4);
  s.Pset(10, 10, 14);
  EXPECT_EQ(s.page(1)[0], 4);
  EXPECT_EQ(s.page(1)[10 * kWidth + 10], 14);
  EXPECT_EQ(s.page(0)[0], 0);
  EXPECT_EQ(s.page(0)[10 * kWidth + 10], 0);
  EXPECT_EQ(s.visiblePage(), 0);
  ASSERT_EQ(s.SetPages(0, 1), 0);
  // Point reads the active page, so after the switch it finds page 0 still black where page 1
  // holds 14.
  EXPECT_EQ(s.Point(10, 10), 0);
  EXPECT_EQ(s.page(7), s.page(1)) << "page numbers are clamped";
}

TEST(ScreenPalette, EgaColoursAndTheDarkYellowChange) {
  Screen s;
  const struct {
    int attribute;
    uint32_t rgb;
  } kDefault[] = {{0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {3, 0x00AAAA},
                  {4, 0xAA0000},  {5, 0xAA00AA},  {6, 0xAA5500},  {7, 0xAAAAAA},
                  {8, 0x555555},  {9, 0x5555FF},  {10, 0x55FF55}, {11, 0x55FFFF},
                  {12, 0xFF5555}, {13, 0xFF55FF}, {14, 0xFFFF55}, {15, 0xFFFFFF}};
  for (const auto& c : kDefault) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(s.Rgb(c.attribute), c.rgb);
  }
  // The value is a six-bit EGA colour: 20 is 4 (red) plus 16 (weak green), which gives AA5500,
  // while 6 is 4 plus 2 (full green), which gives AAAA00.
  EXPECT_EQ(s.paletteValue(6), 20);
  s.SetPalette(6, 6);
  EXPECT_EQ(s.paletteValue(6), 6);
  EXPECT_EQ(s.Rgb(6), 0xAAAA00u) << "dark yellow instead of brown";
  s.SetPalette(99, 1);  // ignored
  s.SetMode(9);
  EXPECT_EQ(s.paletteValue(6), 20) << "a mode change resets the palette";
}

TEST(ScreenPixels, PsetPointAndClippedPixels) {
  Screen s;
  s.Pset(639, 349, 13);
  EXPECT_EQ(s.Point(639, 349), 13);
  EXPECT_EQ(s.penX(), 639);
  EXPECT_EQ(s.penY(), 349);
  EXPECT_EQ(s.drawColour(), 13);
  const struct {
    int x, y;
  } kOff[] = {{-1, 0}, {640, 0}, {0, -1}, {0, 350}, {INT_MIN, INT_MIN}, {INT_MAX, 5}};
  for (const auto& p : kOff) {
    SCOPED_TRACE(p.x);
    s.Pset(p.x, p.y, 15);
    EXPECT_EQ(s.Point(p.x, p.y), -1);
  }
  // Only the low four bits count: 33 = 2 * 16 + 1.
  s.Pset(21, 20, 33);
  EXPECT_EQ(s.Point(21, 20), 1) << "colours beyond 15 wrap";
  s.Preset(21, 20);
  EXPECT_EQ(s.Point(21, 20), 0);
  s.SetMode(8);
  EXPECT_EQ(s.Point(0, 199), 0);
  // The limit follows the mode: row 200 exists with 350 lines but not with 200.
  EXPECT_EQ(s.Point(0, 200), -1);
  s.SetMode(2);
  s.Pset(5, 5, 4);
  EXPECT_EQ(s.Point(5, 5), 15) << "two colours in mode 2";
}

TEST(ScreenPng, WritesAndReadsBackByIndex) {
  Screen s;
  s.SetPalette(6, 6);
  // Sixteen bars of 40 pixels fill the 640 columns exactly, one per colour.
  for (int c = 0; c < 16; ++c) s.FillBox(c * 40, 0, c * 40 + 39, 349, c);
  auto path = std::filesystem::temp_directory_path() / "kivo-gfx-png-test.png";
  ASSERT_EQ(WritePng(s, 0, path.string()), 0);
  IndexedImage img;
  std::string why;
  ASSERT_TRUE(ReadPng(path.string(), &img, &why)) << why;
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 350);
  for (int c = 0; c < 16; ++c) {
    // Samples the top row 7 pixels into each bar. Comparing the index and its palette entry
    // separately shows that the file keeps colour numbers, not just the resulting colours.
    EXPECT_EQ(img.pixels[size_t(c * 40 + 7)], c);
    EXPECT_EQ(img.palette[size_t(c)], s.Rgb(c));
  }
  std::filesystem::remove(path);
  EXPECT_NE(WritePng(s, 0, "/nonexistent-dir/x.png"), 0);
  EXPECT_FALSE(ReadPng("/nonexistent-dir/x.png", &img, &why));
  // A failed read has to give a reason as well as returning false.
  EXPECT_FALSE(why.empty());
}

TEST(ScreenGolden, PaletteBarsMode9AndMode8) {
  Screen s;
  s.SetPalette(6, 6);
  for (int c = 0; c < 16; ++c) s.FillBox(c * 40, 0, c * 40 + 39, 349, c);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/palette", 0, 0, 640, 20));
  s.SetMode(8);
  // Far larger than the screen on all sides, so the fill is clipped to 640 by 200 and the frame
  // then lies on the outermost pixels.
  s.FillBox(-5, -5, 20000, 20000, 9);
  s.Box(0, 0, 639, 199, 14);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/mode8-frame"));
}

}  // namespace
}  // namespace kivo::gfx
