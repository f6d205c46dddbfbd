#include <gtest/gtest.h>

#include <string>

#include "support/golden.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"
#include "zoom.h"

namespace kivo {
namespace {

// Every code of both tables: the primary symbol on the left of its cell, the
// alternate one on the right, the code printed under them.
TEST(SymbolSheet, EverySymbolOfBothTables) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::TestStation t;
  ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
  t.state.settings.mapRange = 1024;  // grid boxes stay small
  t.screen.Clear();
  for (int c = 33; c <= 126; ++c) {
    const int i = c - 33;
    const int col = i % 12, row = i / 12;
    const float x = static_cast<float>(col * 53 + 14);
    const float y = static_cast<float>(row * 42 + 14);
    const char code = static_cast<char>(c);
    DrawSymbol(t.state, t.screen, std::string{'/', code}, 0, 0, x, y, 15);
    if (code == 'l') {  // a small area rectangle in colour 12
      DrawSymbol(t.state, t.screen, "\\l", y - 6, x + 18, x + 30, y + 6, 124);
    } else if (code != 'd') {  // the DX spot's ring follows the range: it would cover the sheet
      DrawSymbol(t.state, t.screen, std::string{'\\', code}, 0, 0, x + 26, y, 14);
    }
    t.screen.PrintAt(row * 3 + 3, (col * 53 + 14) / 8 + 1, std::string(1, code), 7);
  }
  EXPECT_TRUE(test::MatchesGolden(t.screen, "symbols/sheet"));
  for (int part = 0; part < 4; ++part) {
    test::WriteZoomed(t.screen, "sheet-" + std::to_string(part), 0, part * 84, 640, 84, 2);
  }
}

}  // namespace
}  // namespace kivo
