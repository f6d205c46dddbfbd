#include <gtest/gtest.h>

#include <string>

#include "support/golden.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"
#include "zoom.h"

namespace kivo {
namespace {

// Every code of both tables, eight to a line: the code, the primary symbol,
// then the alternate one. Cells are wide enough
// for the longest pictures (the fire engine's ladder, the sign frame).
TEST(SymbolSheet, EverySymbolOfBothTables) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::TestStation t;
  ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
  t.screen.Clear();
  for (int c = 33; c <= 126; ++c) {
    const int i = c - 33;
    const int col = i % 8, row = i / 8;
    const float x = static_cast<float>(col * 80 + 33);
    const float y = static_cast<float>(row * 28 + 20);
    const char code = static_cast<char>(c);
    // The grid boxes and the DX ring follow the map range: ranges that keep them cell-sized.
    t.state.settings.mapRange = code == 'G' ? 64 : 1024;
    DrawSymbol(t.state, t.screen, std::string{'/', code}, 0, 0, x, y, 15);
    t.state.settings.mapRange = code == 'd' ? 4096 : 1024;
    if (code == 'l') {  // a small area rectangle in colour 12
      DrawSymbol(t.state, t.screen, "\\l", y - 6, x + 20, x + 34, y + 6, 124);
    } else {
      DrawSymbol(t.state, t.screen, std::string{'\\', code}, 0, 0, x + 28, y, 14);
    }
    t.screen.PrintAt(row * 2 + 2, col * 10 + 1, std::string(1, code), 7);
  }
  EXPECT_TRUE(test::MatchesGolden(t.screen, "symbols/sheet"));
  for (int part = 0; part < 8; ++part) {
    test::WriteZoomed(t.screen, "sheet-" + std::to_string(part), part % 2 * 320, part / 2 * 88, 320,
                      88, 3);
  }
}

}  // namespace
}  // namespace kivo
