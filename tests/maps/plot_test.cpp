#include <gtest/gtest.h>

#include <cmath>

#include "core/projection.h"
#include "maps/menus.h"
#include "maps/plot.h"
#include "support/test_station.h"

namespace kivo {
namespace {

class MapPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    t.state.symbols.labels.classic = true;
    Settings& s = t.state.settings;
    s.centerLat = 40;
    s.centerLon = 90;
    s.mapRange = 16;
    t.state.view.cosCenterLat = 1;
    MapSlot& slot = t.state.map.mapSlots[0];
    slot.name = "TEST";
    slot.originLat = 40;
    slot.originLon = 90;
    slot.scale = 625;  // one unit is one pixel down at range 16
    t.state.map.currentSlot = 0;
  }
  // One polyline of a type from (10,100) to (60,100) in map units.
  void OneLine(int type) {
    MapSlot& slot = t.state.map.mapSlots[0];
    slot.points[1] = {0, static_cast<int16_t>(type)};
    slot.points[2] = {10, 100};
    slot.points[3] = {60, 100};
    slot.pointCount = 3;
  }
  int At(int unitsX) {
    int x = static_cast<int>(std::lround(320 + unitsX * kAspect));
    return t.screen.Point(x, 275);
  }
  test::TestStation t;
};

TEST_F(MapPlot, TypeCodeColours) {
  const struct {
    int type;
    int dim, bright, roads;
    int start, middle;
  } kCases[] = {
      {12, -1, 0, -1, 12, 12},                        // dimming keeps 12 (a road class)
      {10, -1, 0, -1, 2, 2},                          // bright colours dim
      {11, 0, 0, -1, 11, 11},  {12, 0, 0, 0, 12, 0},  // roads off: only the start pixel
      {8, 0, -1, -1, 7, -2},                          // railroads dashed in colour 7
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    t.state.map.dimMap = c.dim;
    t.state.settings.brightRailroads = c.bright;
    t.state.map.showRoads = c.roads;
    OneLine(c.type);
    // The test does not clear the screen between cases. Type 11 leaves its colour at At(35), so
    // the 0 expected next for type 12 with roads off also needs the old drawing to be wiped.
    PltLines(t.state, t.platform);
    EXPECT_EQ(At(10), c.start);
    // -2 marks a dashed line. One pixel could fall on a dash or on a gap, so the 46 positions
    // between the two ends are counted instead.
    if (c.middle == -2) {
      int lit = 0, dark = 0;
      for (int u = 12; u < 58; ++u) (At(u) == 7 ? lit : dark)++;
      EXPECT_GT(lit, 10);
      EXPECT_GT(dark, 10);
    } else {
      EXPECT_EQ(At(35), c.middle);
    }
  }
}

TEST_F(MapPlot, KeyEndsThePlotAndWaits) {
  t.keys.Type("x");
  OneLine(11);
  EXPECT_TRUE(PltLines(t.state, t.platform));
  EXPECT_EQ(t.state.loop.lineBuffer, "x");
  EXPECT_EQ(At(35), 0);  // stopped after the start point
}

TEST_F(MapPlot, LabelsEndLeftOfTheirPoint) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP();
  // 3 x 8 + 8 is 32, so at x = 20 the label is left out whole instead of being cut at the screen
  // edge.
  dolabels(t.state, t.platform, 20, 100, "ABC", 0);  // x must exceed 3 x 8 + 8
  for (int x = 0; x < 40; ++x) {
    for (int y = 84; y < 112; ++y) ASSERT_EQ(t.screen.Point(x, y), 0);
  }
  dolabels(t.state, t.platform, 200, 100, "ABC", 0);
  int lit = 0;
  // Row 7 (pixels 84-97), columns 22-24 (pixels 168-191).
  for (int x = 168; x < 192; ++x) {
    for (int y = 84; y < 98; ++y) lit += t.screen.Point(x, y) != 0;
  }
  EXPECT_GT(lit, 0);
  for (int y = 0; y < 350; ++y) EXPECT_EQ(t.screen.Point(201, y), 0);
}

// "$" labels carry a primary-table symbol, "#" labels any table; the symbol
// is drawn on the point in the label's colour and the word ends left of it.
TEST_F(MapPlot, SymbolLabels) {
  const struct {
    const char* text;
    // The character after the symbol is a hexadecimal colour: the first C in the second text gives
    // 12, and the word is "Car".
    int colour;
  } kCases[] = {{"$-9Home", 9}, {"#\\>CCar", 12}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    t.screen.Clear();
    dolabels(t.state, t.platform, 300, 100, c.text, 0);
    int symbol = 0;
    for (int x = 292; x <= 308; ++x) {
      for (int y = 92; y <= 108; ++y) symbol += t.screen.Point(x, y) == c.colour;
    }
    EXPECT_GT(symbol, 0);
    int word = 0;  // row 7, ending at column 37
    // Pixels 292 to 295 lie in both boxes. Counting colour 15 alone keeps the symbol, drawn in 9
    // or 12, out of the word's total.
    for (int x = 256; x < 296; ++x) {
      for (int y = 84; y < 98; ++y) word += t.screen.Point(x, y) == 15;
    }
    EXPECT_GT(word, 0);
  }
  dolabels(t.state, t.platform, 300, 100, "$", 0);  // too short: no crash
}

TEST_F(MapPlot, ZoomBar) {
  const struct {
    int x;
    float range;
  } kCases[] = {{312, 16}, {300, 8}, {240, 2}, {410, 256}};
  t.state.screen.currentPage = "MAP";
  double now = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    // The previous case's pick changed the range, so each case starts again from 16.
    t.state.settings.mapRange = 16;
    now += 1;
    t.clock.Advance(1);
    MouseInput(t.state, t.platform, 2, 320, 175);
    EXPECT_TRUE(t.state.map.zoomBarShown);
    MouseInput(t.state, t.platform, 0, c.x, 175);
    t.clock.Advance(1);
    MouseInput(t.state, t.platform, 1, c.x, 175);
    EXPECT_FALSE(t.state.map.zoomBarShown);
    EXPECT_FLOAT_EQ(t.state.settings.mapRange, c.range);
    // The length is passed because the first character is NUL; without it the expected string
    // would be empty.
    EXPECT_EQ(t.state.loop.lineBuffer, std::string("\0G", 2));
    MouseInput(t.state, t.platform, 0, c.x, 175);
  }
}

TEST(MapMenus, ClampRangeForSymbol) {
  const struct {
    const char* pair;
    float before, after;
  } kCases[] = {{"/d", 64, 512}, {"/d", 2048, 1024}, {"/q", 1000, 512},
                {"/G", 200, 64}, {"/>", 2, 8},       {"/D", 2048, 64}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pair);
    State st;
    st.settings.mapRange = c.before;
    // "/d" has a limit on both sides: 64 is raised to 512 and 2048 is lowered to 1024. Letter case
    // matters, as "/D" takes the same 2048 down to 64.
    ClampRangeForSymbol(st, c.pair);
    EXPECT_FLOAT_EQ(st.settings.mapRange, c.after);
  }
}

TEST(MapMenus, FitAllStations) {
  auto fit = [](std::initializer_list<const char*> positions, int count) {
    auto st = std::make_unique<State>();
    int row = 0;
    for (const char* pos : positions) {
      st->tables.stationRecord[static_cast<std::size_t>(row++)].Put(19, pos);
    }
    // The count is the highest row index and row 0 is used too, so three positions go with a count
    // of 2. It is passed separately so that a case can leave rows without a position.
    st->tables.stationCount = count;
    // 7 is not a power of two, so finding it afterwards shows that the range was left alone.
    st->settings.mapRange = 7;
    FitAllStations(*st);
    return std::make_tuple(st->settings.mapRange, st->settings.centerLat, st->settings.centerLon);
  };
  // 2 degrees of latitude, 1 of longitude: size 61, range 64.
  auto [r1, lat1, lon1] =
      fit({"3300.00N/08400.00W", "3500.00N/08500.00W", "3400.00N/08430.00W"}, 2);
  EXPECT_FLOAT_EQ(r1, 64);
  EXPECT_FLOAT_EQ(lat1, 34);
  EXPECT_FLOAT_EQ(lon1, 84.5f);
  auto [r2, lat2, lon2] =
      fit({"3300.00N/08400.00W", "3312.00N/08600.00W", "3300.00N/08500.00W"}, 2);
  // Here longitude spreads over 2 degrees and latitude over 0.2, so the range must follow the
  // wider of the two.
  EXPECT_FLOAT_EQ(r2, 64);
  auto [r3, lat3, lon3] = fit({"3300.00N/08400.00W", "3500.00N/08500.00W"}, 1);
  EXPECT_FLOAT_EQ(r3, 7);  // too few rows: unchanged
  auto [r4, lat4, lon4] = fit({"3300.00N/08400.00W"}, 2);
  EXPECT_FLOAT_EQ(r4, 2);
  EXPECT_FLOAT_EQ(lat4, 33);
  auto [r5, lat5, lon5] = fit({}, 3);
  EXPECT_FLOAT_EQ(r5, 7);  // nobody has a position
  (void)lat2, (void)lon2, (void)lat3, (void)lon3, (void)lon4, (void)lat5, (void)lon5;
}

}  // namespace
}  // namespace kivo
