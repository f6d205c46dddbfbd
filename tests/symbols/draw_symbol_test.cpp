#include <gtest/gtest.h>

#include <string>

#include "support/test_station.h"
#include "symbols/draw_symbol.h"

namespace kivo {
namespace {

class DrawSymbolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0); }
  // The picture of a symbol alone on a cleared screen.
  std::vector<uint8_t> Picture(std::string_view symbol, float course = 0, int colour = 15) {
    t.screen.Clear();
    DrawSymbol(t.state, t.screen, symbol, course, 0, 100, 100, colour);
    const uint8_t* px = t.screen.page(t.screen.activePage());
    return std::vector<uint8_t>(px, px + gfx::kWidth * t.screen.height());
  }
  int Count(const std::vector<uint8_t>& pic, int colour) {
    int n = 0;
    for (int y = 70; y < 130; ++y) {
      for (int x = 70; x < 130; ++x) n += pic[static_cast<size_t>(y * gfx::kWidth + x)] == colour;
    }
    return n;
  }
  test::TestStation t;
};

TEST_F(DrawSymbolTest, NumberedPrimarySymbolsAreOverlayShapes) {
  const struct {
    const char* symbol;
    const char* sameAs;
  } kCases[] = {
      {"/3", "30"},                // the circle of "0" with the character 3
      {"/B", "BA"},                // the box of "A" with the character B
      {"/8", "80"}, {"/9", "9A"},  // the tenth character of the list takes the box
      {"/J", "JA"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.symbol);
    const auto pic = Picture(c.symbol);
    EXPECT_EQ(pic, Picture(c.sameAs));
    EXPECT_GT(Count(pic, 15), 10);
    EXPECT_GT(Count(pic, 0), 3500);  // the black character inside the filled shape
  }
  EXPECT_NE(Picture("/8"), Picture("/9"));
  // The circle is filled in the colour and the character drawn in black.
  const auto three = Picture("/3");
  EXPECT_EQ(three[static_cast<size_t>(100 * gfx::kWidth + 96)], 15);
  EXPECT_EQ(three[static_cast<size_t>(97 * gfx::kWidth + 100)], 0);  // top bar of the 3
}

TEST_F(DrawSymbolTest, OverlayCarsTurnPrimaryCarsDoNot) {
  const auto still = Picture("\\>", 0);
  EXPECT_NE(Picture("\\>", 90), still);
  EXPECT_EQ(Picture("\\>", 400), still);  // out of range: unturned
  EXPECT_EQ(Picture("\\>", -10), still);
  EXPECT_EQ(Picture("/>", 90), Picture("/>", 0));
  // The turn word ends with the symbol.
  Picture("\\>", 90);
  EXPECT_EQ(t.screen.drawAngle(), 0);
}

TEST_F(DrawSymbolTest, StarsTakeTheirOverlayCharacter) {
  const auto plain = Picture("\\#");
  const auto five = Picture("5#");
  EXPECT_NE(plain, five);
  EXPECT_GT(Count(five, 0), Count(plain, 0));  // the 5 has more black than entry 0's dot
  EXPECT_EQ(Picture("X#"), Picture("X#"));
}

TEST_F(DrawSymbolTest, AreaObjectRectangleInItsColour) {
  t.screen.Clear();
  // first point (60, 50), second (120, 90); 124 = colour 12, type 4
  DrawSymbol(t.state, t.screen, "\\l", 50, 60, 120, 90, 124);
  EXPECT_EQ(t.screen.Point(60, 50), 12);
  EXPECT_EQ(t.screen.Point(120, 90), 12);
  EXPECT_EQ(t.screen.Point(90, 50), 12);
  EXPECT_EQ(t.screen.Point(90, 70), 0);
  t.screen.Clear();
  DrawSymbol(t.state, t.screen, "\\l", 50, 60, 120, 90, 129);  // filled
  EXPECT_EQ(t.screen.Point(90, 70), 12);
  t.screen.Clear();
  DrawSymbol(t.state, t.screen, "\\l", 100, 100, 140, 100, 35);  // filled circle, colour 3
  EXPECT_EQ(t.screen.Point(100, 100), 3);
  EXPECT_EQ(t.screen.Point(140, 100), 3);
  EXPECT_EQ(t.screen.Point(200, 100), 0);
}

TEST_F(DrawSymbolTest, GreyMakesEveryAccentGrey) {
  for (const char* symbol : {"\\!", "\\L", "\\T"}) {
    SCOPED_TRACE(symbol);
    const auto grey = Picture(symbol, 0, 8);
    EXPECT_EQ(Count(grey, 12) + Count(grey, 15) + Count(grey, 14), 0);
    EXPECT_GT(Count(grey, 8), 20);
    const auto blue = Picture(symbol, 0, 1);
    EXPECT_GT(Count(blue, 12) + Count(blue, 14), 0);
  }
  const auto yellow = Picture("\\K", 0, 14);
  EXPECT_EQ(Count(yellow, 15), 0);  // with colour 14 the white accent is yellow too
}

TEST_F(DrawSymbolTest, OverlayIndexes) {
  EXPECT_EQ(OverlayIndex('1'), 1);
  EXPECT_EQ(OverlayIndex('9'), 9);
  EXPECT_EQ(OverlayIndex('0'), 10);
  EXPECT_EQ(OverlayIndex('A'), 11);
  EXPECT_EQ(OverlayIndex('Z'), 36);
  EXPECT_EQ(OverlayIndex('\\'), 0);
  EXPECT_EQ(OverlayIndex('/'), -1);
  EXPECT_EQ(OverlayIndex('a'), -1);
  for (int k = 0; k < 37; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(CharGlyph(t.state, k).substr(0, 2), "bm");  // a blank move from the centre
  }
  EXPECT_EQ(CharGlyph(t.state, 37), "");
}

TEST_F(DrawSymbolTest, OpenOutlinesNeverFloodTheScreen) {
  // Garbage symbols, odd courses and far-off points draw without spilling.
  for (int table : {'/', '\\', '5', 'q', ' '}) {
    for (int code = 32; code < 127; ++code) {
      if (code == 'd' || code == 'l' || code == 'G' || code == 'q') continue;
      t.screen.Clear();
      DrawSymbol(t.state, t.screen, std::string{char(table), char(code)}, 123.4f, 0, 320, 175, 15);
      EXPECT_EQ(t.screen.Point(5, 5), 0) << char(table) << char(code);
      EXPECT_EQ(t.screen.Point(600, 300), 0) << char(table) << char(code);
    }
  }
  DrawSymbol(t.state, t.screen, "/#", 1e30f, 0, -1e9f, 1e9f, 15);
  DrawSymbol(t.state, t.screen, "", 0, 0, 10, 10, 99);
}

}  // namespace
}  // namespace kivo
