#include <gtest/gtest.h>

#include "maps/map_index.h"
#include "maps/menus.h"
#include "maps/plot.h"
#include "support/golden.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// The shipped map library drawn on a fresh station.
class MapRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
    t.state.map.useListCenter = true;
    t.state.symbols.labels.classic = true;  // today's look, kept by the classic setting
    ReadMapIndex(t.state, t.platform);
    t.state.map.borderRange = t.state.settings.mapRange;  // as the start-up does
    ASSERT_GT(t.state.map.mapIndexCount, 50);
  }
  void View(float lat, float lon, float range) {
    t.state.settings.centerLat = lat;
    t.state.settings.centerLon = lon;
    t.state.settings.mapRange = range;
    t.state.map.borderRange = range;
  }
  std::string Chosen() {
    return std::string(
        t.state.map.mapIndex[static_cast<std::size_t>(t.state.map.chosenMap)].name.Trimmed());
  }
  test::TestStation t;
};

TEST_F(MapRender, DefaultView) {
  EXPECT_FLOAT_EQ(t.state.settings.mapRange, 1024);
  SelectMap(t.state, t.platform);
  EXPECT_EQ(Chosen(), "USA");
  EXPECT_TRUE(test::MatchesGolden(t.screen, "maps/default_view"));
}

TEST_F(MapRender, StateWithLabels) {
  View(33.7f, 84.4f, 128);
  SelectMap(t.state, t.platform);
  EXPECT_EQ(Chosen(), "GA");
  EXPECT_GT(t.state.map.mapSlots[static_cast<std::size_t>(t.state.map.currentSlot)].labelCount, 50);
  EXPECT_TRUE(test::MatchesGolden(t.screen, "maps/georgia"));
}

TEST_F(MapRender, World) {
  View(20, 0, 8192);
  SelectMap(t.state, t.platform);
  EXPECT_EQ(Chosen(), "WORLD");
  EXPECT_TRUE(test::MatchesGolden(t.screen, "maps/world"));
}

TEST_F(MapRender, BordersView) {
  SelectMap(t.state, t.platform);
  t.state.screen.bordersView = -1;
  t.state.map.borderRange = t.state.settings.mapRange / 2;
  RunMapMenuResult(t.state, t.platform, kMapBorders);
  EXPECT_TRUE(test::MatchesGolden(t.screen, "maps/borders"));
}

}  // namespace
}  // namespace kivo
