#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"
#include "zoom.h"

namespace kivo {
namespace {

// Every code of both tables, eight to a line: the code, the primary symbol,
// then the alternate one, in cells wide enough for the longest pictures (the
// fire engine's ladder, the sign frame).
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

// No two symbols share a picture: every pair of the sheet's symbols, drawn
// alone in one colour, differs in a few pixels at least (an alternate that is
// only its primary recoloured would not).
TEST(SymbolSheet, NoTwoSymbolsLookAlike) {
  test::TestStation t;
  ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
  constexpr int kSide = 64;
  std::vector<std::string> names;
  std::vector<std::vector<int>> pictures;
  for (const char table : {'/', '\\'}) {
    for (int c = 33; c <= 126; ++c) {
      const std::string symbol{table, static_cast<char>(c)};
      if (symbol == "\\l" || symbol == "\\d") continue;  // shapes given by the caller, the range
      t.state.settings.mapRange = symbol == "/G" ? 64 : 1024;
      t.screen.Clear();
      DrawSymbol(t.state, t.screen, symbol, 0, 0, 100, 100, 15);
      std::vector<int> px;
      for (int y = 100 - kSide / 2; y < 100 + kSide / 2; ++y) {
        for (int x = 100 - kSide / 2; x < 100 + kSide / 2; ++x) px.push_back(t.screen.Point(x, y));
      }
      names.push_back(symbol);
      pictures.push_back(std::move(px));
    }
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      int differ = 0;
      for (size_t k = 0; k < pictures[i].size(); ++k) differ += pictures[i][k] != pictures[j][k];
      EXPECT_GE(differ, 4) << names[i] << " and " << names[j];
    }
  }
}

}  // namespace
}  // namespace kivo
