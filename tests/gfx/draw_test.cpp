/*
 * Runs Draw command strings and checks the pen, the pixels lit, and the colour, turn and scale
 * they leave behind. Those settings live in the Screen and carry over from one string to the next,
 * so strings that turn or scale mostly end by restoring TA0 and S4. Malformed and oversized
 * numbers are fed in as well, and whole glyphs are compared with stored images.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/screen.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

std::vector<std::pair<int, int>> Lit(const Screen& s) {
  std::vector<std::pair<int, int>> v;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < kWidth; ++x)
      if (s.Point(x, y) > 0) v.emplace_back(x, y);
  return v;
}

TEST(Draw, MovesAndThePenAfterThem) {
  const struct {
    const char* glyph;
    // Relative moves are turned and scaled: s8r3 goes 3 * 8/4 = 6 to the right, and ta45r10 goes
    // 10 * 0.707, about 7, along both axes. An absolute M is not turned, so ta90m120,80 still ends
    // at (120, 80).
    int endX, endY;
    // The count includes the starting pixel, and a pixel drawn twice counts once: l3r3 gives 1 + 3
    // = 4. N returns the pen after its move, so nr5d2 gives 1 + 5 + 2 = 8, while B lights nothing
    // and leaves 1.
    int pixels;  // pixels lit, pen starting at (100, 100)
  } kCases[] = {
      {"u5", 100, 95, 6},
      {"D5", 100, 105, 6},
      {"l3r3", 100, 100, 4},
      {"e2", 102, 98, 3},
      {"F2", 102, 102, 3},
      {"g", 99, 101, 2},
      {"h", 99, 99, 2},
      {"", 100, 100, 1},
      {"br5", 105, 100, 1},
      {"nr5d2", 100, 102, 8},
      {"bnr5", 100, 100, 1},
      {"m110,100", 110, 100, 11},
      {"M+10,-2", 110, 98, 11},
      {"m-3,4", 97, 104, 5},
      {"bm+4,7m-7,-16", 97, 91, 18},
      {"r 4 ; d 2", 104, 102, 7},
      {"RXR", 102, 100, 3},
      {"u-3", 100, 103, 4},
      {"ta90r5", 100, 95, 6},
      {"TA-90R5", 100, 105, 6},
      {"ta180u2ta0u2", 100, 100, 3},
      {"a1r4a0", 100, 96, 5},
      {"s8r3s4", 106, 100, 7},
      {"ta90bm+5,0", 100, 95, 1},
      {"ta90m120,80", 120, 80, 21},
      {"ta45r10", 107, 93, 8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.glyph);
    Screen s;
    // Pset places the pen and sets the drawing colour as well as lighting the first pixel.
    s.Pset(100, 100, 15);
    s.Draw(c.glyph);
    s.Draw("TA0S4");
    EXPECT_EQ(s.penX(), c.endX);
    EXPECT_EQ(s.penY(), c.endY);
    EXPECT_EQ(int(Lit(s).size()), c.pixels);
  }
}

TEST(Draw, ColourComesFromTheLastPointOrC) {
  Screen s;
  s.Pset(50, 50, 12);
  s.Draw("r3");
  EXPECT_EQ(s.Point(53, 50), 12);
  s.Draw("c9d3");
  EXPECT_EQ(s.Point(53, 53), 9);
  s.Draw("l2");  // C persists between strings
  EXPECT_EQ(s.Point(51, 53), 9);
  EXPECT_EQ(s.drawColour(), 9);
  // Pset takes over the drawing colour again, overriding the earlier C.
  s.Pset(10, 10, 4);
  EXPECT_EQ(s.drawColour(), 4);
  s.Draw("c");  // no number: unchanged
  EXPECT_EQ(s.drawColour(), 4);
  s.Draw("C31");
  EXPECT_EQ(s.drawColour(), 15);
}

TEST(Draw, TurnAndScalePersistAndTurnedOutlinesClose) {
  Screen s;
  s.Pset(200, 100, 14);
  s.Draw("TA30");
  EXPECT_EQ(s.drawAngle(), 30);
  // At 30 degrees a side of 20 covers about 17.3 by 10 pixels, so the fractions of opposite sides
  // must cancel or the pen would end beside its start.
  s.Draw("r20u20l20d20");  // a turned square ends where it began
  EXPECT_EQ(s.penX(), 200);
  EXPECT_EQ(s.penY(), 100);
  s.Draw("ta0");
  EXPECT_EQ(s.drawAngle(), 0);
  for (int a = -360; a <= 360; a += 15) {
    SCOPED_TRACE(a);
    s.Pset(300, 175, 10);
    // The outline is made of many short moves that sum to zero, so a rounding error that builds up
    // at some angle shows as a shifted pen.
    s.Draw("TA" + std::to_string(a) + "bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4bu6TA0");
    EXPECT_EQ(s.penX(), 300);
    EXPECT_EQ(s.penY(), 175);
  }
  s.Draw("S8");
  EXPECT_EQ(s.drawScale(), 8);
  s.Draw("S0S999");
  EXPECT_EQ(s.drawScale(), 8) << "scales out of 1..255 are ignored";
}

TEST(Draw, PaintCommandAndHostileStringsAreHarmless) {
  Screen s;
  s.MovePen(100, 100);
  s.SetDrawColour(15);
  // The box runs from (95, 95) to (105, 105) and bd5 brings the pen back to its middle at (100,
  // 100), where P fills with 4 up to border 15. A pen left on the outline would start the fill on
  // the border.
  s.Draw("bu5 l5d10r10u10l5 bd5 P4,15");
  EXPECT_EQ(s.Point(100, 100), 4);
  EXPECT_EQ(s.Point(97, 97), 4);
  EXPECT_EQ(s.Point(90, 100), 0);
  const char* kHostile[] = {"u99999999999999999999",
                            "m-2147483648,2147483647",
                            "m,",
                            "m",
                            "ta",
                            "tx",
                            "bbbbnnnn",
                            "c-5",
                            "p",
                            "p9",
                            "S",
                            "a7",
                            "ta99999999999r5",
                            "\x01\xff{}",
                            "M+99999999999,-99999999999e"};
  for (const char* h : kHostile) {
    SCOPED_TRACE(h);
    s.Draw(h);
    // The screen is shared by all these strings, so a turn or scale left by one must not reach the
    // next.
    s.Draw("TA0S4");
  }
  s.Pset(10, 10, 3);
  s.Draw("r2");
  EXPECT_EQ(s.Point(12, 10), 3);
}

TEST(Draw, ColourNumbersBeyondAByteAreRefused) {
  const char* kCases[] = {"C99999999999", "C256",           "C-1",
                          "P7777777777",  "P4,99999999999", "P-2147483649"};
  for (const char* c : kCases) {
    SCOPED_TRACE(c);
    Screen s;
    s.MovePen(100, 100);
    s.SetDrawColour(9);
    // A number cut to its low byte would pass unnoticed: 256 would turn into colour 0. The refused
    // command must change neither the drawing colour nor the pixels at the pen and the corner, and
    // a bad border also stops a P whose fill colour is valid.
    s.Draw(c);
    EXPECT_EQ(s.drawColour(), 9);
    EXPECT_EQ(s.Point(100, 100), 0);
    EXPECT_EQ(s.Point(0, 0), 0);
  }
  Screen s;
  s.MovePen(100, 100);
  // With no border on the empty screen the fill spreads as far as the corner, which shows that P
  // ran.
  s.Draw("C255P255");  // the last byte still cuts to colour 15
  EXPECT_EQ(s.drawColour(), 15);
  EXPECT_EQ(s.Point(0, 0), 15);
}

TEST(DrawGolden, GlyphStrings) {
  Screen s;
  s.SetPalette(6, 6);
  struct Glyph {
    int x, y, colour;
    const char* commands;
  };
  const std::string v = "l7dr14dl14r14u2l7g4l2h2r9f2r2e2";  // vehicle base
  const Glyph kGlyphs[] = {
      {20, 20, 15, "d3l4u7r9d7l4"},
      {50, 20, 14, "d2rg4lu4h4r4e4rf4r4g4d4lh5"},
      {80, 20, 12, "bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4"},
      {110, 20, 11, "TA-90bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4TA0"},
      {140, 20, 10, "TA-45bd7l5e2uh2l4e6u2e3f3d2f6l4g2df2l6TA0"},
      {170, 20, 13, "bd3l9e9f9l9"},
      {200, 20, 9, "TA120bd3l9e9f9l9TA0"},
      {230, 20, 15, "d3l2g2lh2l1u7r12f4d3l1g2lh2l4"},
      {260, 20, 7, "c12bl6E7F7G7H7br8"},
      {300, 20, 6, "l2u16r28d16l27"},
      {20, 60, 14, "be2d3l6u4g2e5f5h2u7d2ngf"},
      {50, 60, 10, "c12bm+3,+7m-7,-16r8g5"},
      {80, 60, 15, "nu3ne2nr4nf2nd3ng2nl4nh2bd14m-6,-10r12m-6,10"},
      {110, 60, 11, "bl6u4d4e3f3u6d6br2r4l4u5m+4,-2be2d11l16u7m+16,-5"},
      {150, 60, 12, "l3r6l3u3d6"},
      {180, 60, 9, "S8r4d4l4u4S4"},
      {210, 60, 14, "A1r6A2r6A3r6A0r6"},
  };
  for (const auto& g : kGlyphs) {
    // Sets position and colour for each glyph, but not turn or scale, so a string that changes
    // those has to restore them itself.
    s.Pset(g.x, g.y, g.colour);
    s.Draw(g.commands);
  }
  s.Pset(270, 70, 14);
  s.Draw(v + "m-12,-3e2r3d3u3r3f3");  // a car seen from the side
  s.Pset(270, 70, 15);
  // The box spans x 263 to 277 and y 65 to 75, around the pixel Pset has just lit in colour 15.
  s.Draw("c1bd5l7u10r14d10l7bu5");  // the blue sign box
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/draw", 0, 0, 340, 90));
  s.SetMode(8);
  s.Pset(20, 20, 14);
  s.Draw("d2rg4lu4h4r4e4rf4r4g4d4lh5");
  s.Pset(50, 20, 12);
  s.Draw("TA-90bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4TA0");
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/draw-mode8", 0, 0, 70, 40));
}

}  // namespace
}  // namespace kivo::gfx
