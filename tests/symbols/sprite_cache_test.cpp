#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/test_station.h"
#include "symbols/draw_symbol.h"
#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

// Every symbol the map can show: both tables, and each overlay shape with
// every overlay character.
std::vector<std::string> AllSymbols() {
  std::vector<std::string> out;
  for (const char table : {'/', '\\'}) {
    for (int c = 33; c <= 126; ++c) {
      if (table == '\\' && c == 'l') continue;  // the area object takes its shape from the caller
      out.push_back({table, static_cast<char>(c)});
    }
  }
  for (const char code : kOverlayCodes) {
    for (const char ov : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
      out.push_back({ov, code});
    }
  }
  return out;
}

struct Pen {
  int x, y, colour, angle, scale;
  bool operator==(const Pen&) const = default;
};
Pen PenOf(const gfx::Screen& s) {
  return {s.penX(), s.penY(), s.drawColour(), s.drawAngle(), s.drawScale()};
}

// The same map on both screens: lines in the symbols' own colours and
// labels whose ink frames must spare, so that fills meet borders that are
// not their own and boxes land on text.
void BusyBackground(gfx::Screen& s, int seed) {
  s.Clear();
  unsigned r = static_cast<unsigned>(seed) * 2654435761u + 1;
  auto next = [&](unsigned n) {
    r = r * 1103515245u + 12345u;
    return static_cast<int>((r >> 8) % n);
  };
  for (int i = 0; i < 60; ++i) {
    s.Line(next(640), next(static_cast<unsigned>(s.height())), next(640),
           next(static_cast<unsigned>(s.height())), next(16));
  }
  for (int i = 0; i < 40; ++i) {
    s.PrintAt(1 + next(static_cast<unsigned>(s.textRows())), 1 + next(74), "N0CALL-9",
              next(15) + 1);
  }
}

bool SameAround(const gfx::Screen& a, const gfx::Screen& b, int x, int y, std::string* where) {
  const uint8_t* pa = a.page(a.activePage());
  const uint8_t* pb = b.page(b.activePage());
  for (int row = std::max(0, y - 80); row < std::min(a.height(), y + 81); ++row) {
    const int from = std::max(0, x - 80), to = std::min(gfx::kWidth, x + 81);
    if (from >= to) continue;
    const size_t at = static_cast<size_t>(row) * gfx::kWidth + static_cast<size_t>(from);
    if (std::memcmp(pa + at, pb + at, static_cast<size_t>(to - from)) != 0) {
      for (int c = from; c < to; ++c) {
        const size_t k = static_cast<size_t>(row) * gfx::kWidth + static_cast<size_t>(c);
        if (pa[k] != pb[k]) {
          *where = "pixel " + std::to_string(c) + "," + std::to_string(row) + " drawn " +
                   std::to_string(pa[k]) + ", copied " + std::to_string(pb[k]);
          break;
        }
      }
      return false;
    }
  }
  return true;
}

struct Layout {
  const char* name;
  int mode;
  int rows;
};

class SpriteCacheTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
    for (gfx::Screen* s : {&drawn, &copied}) {
      ASSERT_EQ(s->SetMode(GetParam().mode), 0);
      ASSERT_EQ(s->SetTextRows(GetParam().rows), 0);
    }
    t.state.screen.screenYScale = GetParam().mode == 9 ? 1.0f : 200.0f / 350;
  }
  // Draws a symbol on one screen stroke by stroke and on the other through
  // the cache; both screens must stay the same.
  void Both(const std::string& symbol, float course, float x, float y, int colour) {
    DrawSymbolDirect(t.state, drawn, symbol, course, 0, x, y, colour);
    DrawSymbol(t.state, copied, symbol, course, 0, x, y, colour);
    ++draws;
    std::string where;
    const bool same = SameAround(drawn, copied, gfx::ToPixel(x), gfx::ToPixel(y), &where);
    const bool samePen = PenOf(drawn) == PenOf(copied);
    if (!same || !samePen) {
      ADD_FAILURE() << symbol << " colour " << colour << " course " << course << " at " << x << ","
                    << y << ": " << (same ? "the pen differs" : where);
      ++failures;
    }
  }
  void ExpectSamePages() {
    EXPECT_EQ(0,
              std::memcmp(drawn.page(0), copied.page(0),
                          static_cast<size_t>(gfx::kWidth) * static_cast<size_t>(drawn.height())));
  }
  test::TestStation t;
  gfx::Screen drawn, copied;
  int draws = 0, failures = 0;
};

// The map positions of the symbols: the corners and edges (pictures cut by
// the screen), and a tight grid where each symbol lands on its neighbours.
std::vector<std::pair<float, float>> Positions(int height) {
  const float h = static_cast<float>(height);
  std::vector<std::pair<float, float>> at = {{0, 0},       {639, 0},     {0, h - 1}, {639, h - 1},
                                             {3, h / 2},   {636, h / 3}, {320, 1},   {320, h - 2},
                                             {6.4f, 6.6f}, {633, h - 7}, {-5, 40},   {644, 60},
                                             {100, -4},    {200, h + 3}, {9, h - 9}};
  for (int k = 0; k < 25; ++k) {
    at.push_back({static_cast<float>(60 + (k % 5) * 11), static_cast<float>(60 + (k / 5) * 9)});
  }
  return at;
}

TEST_P(SpriteCacheTest, EverySymbolCopiedIsTheSymbolDrawn) {
  const std::vector<std::string> symbols = AllSymbols();
  const std::vector<std::pair<float, float>> at = Positions(drawn.height());
  const int colours[] = {15, 12, 8, 14, 9, 10, 1, 0};
  const float courses[] = {0, 90, 37, 271.5f};
  for (int background = 0; background < 2; ++background) {
    if (background == 0) {
      drawn.Clear();
      copied.Clear();
    } else {
      BusyBackground(drawn, 7);
      BusyBackground(copied, 7);
    }
    ExpectSamePages();
    size_t k = 0;
    for (const std::string& symbol : symbols) {
      for (int i = 0; i < 3; ++i, ++k) {
        // A range that keeps the range-sized pictures small enough to see.
        t.state.settings.mapRange = symbol[1] == 'd' ? 4096 : 1024;
        const auto [x, y] = at[k % at.size()];
        Both(symbol, courses[k % 4], x, y, colours[(k / 3 + static_cast<size_t>(i)) % 8]);
        if (failures > 10) return;
      }
    }
    ExpectSamePages();
  }
  // The same pictures again, now all from the cache, over what is there.
  const uint64_t copiesBefore = t.state.symbols.sprites.copies;
  for (size_t k = 0; k < symbols.size(); ++k) {
    const auto [x, y] = at[k % at.size()];
    Both(symbols[k], 0, x + 3, y + 2, 15);
    if (failures > 10) return;
  }
  ExpectSamePages();
  EXPECT_GT(t.state.symbols.sprites.copies, copiesBefore);
  EXPECT_LE(t.state.symbols.sprites.size(), SpriteCache::kMaxSprites);
}

// Every course of the moving pictures is a picture of its own; the cache
// starts again when full and the pictures stay the same.
TEST_P(SpriteCacheTest, EveryCourseOfTheMovingPictures) {
  drawn.Clear();
  copied.Clear();
  const char* moving[] = {"/>", "/j", "/s", "/k", "/u", "/v", "\\>", "/^", "3>", "A^"};
  int k = 0;
  for (int course = 0; course < 360; ++course) {
    for (const char* symbol : moving) {
      const float x = static_cast<float>(30 + (k % 29) * 20),
                  y = static_cast<float>(30 + (k / 29 % 7) * 20);
      Both(symbol, static_cast<float>(course) + 0.25f, x, y, k % 16);
      ++k;
      ASSERT_LE(t.state.symbols.sprites.size(), SpriteCache::kMaxSprites);
      if (failures > 10) return;
    }
  }
  ExpectSamePages();
  EXPECT_GT(t.state.symbols.sprites.copies, 0U);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpriteCacheTest,
                         ::testing::Values(Layout{"Ega25", 9, 25}, Layout{"Ega43", 9, 43},
                                           Layout{"Mode8", 8, 25}, Layout{"Mode2", 2, 25}),
                         [](const ::testing::TestParamInfo<Layout>& p) {
                           return std::string(p.param.name);
                         });

// A copy of the station's state starts with no pictures of its own.
TEST(SpriteCache, CopyOfTheStateStartsEmpty) {
  test::TestStation t;
  DrawSymbol(t.state, t.screen, "/>", 0, 0, 100, 100, 15);
  EXPECT_EQ(t.state.symbols.sprites.size(), 1U);
  const State copy = t.state;
  EXPECT_EQ(copy.symbols.sprites.size(), 0U);
}

}  // namespace
}  // namespace kivo
