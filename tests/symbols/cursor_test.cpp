#include <gtest/gtest.h>

#include <string>

#include "core/projection.h"
#include "core/station_table.h"
#include "decode/do_rcv_pkt.h"
#include "maps/map_index.h"
#include "maps/navigation.h"
#include "support/golden.h"
#include "support/test_station.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"
#include "symbols/symbol_pages.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
    ASSERT_TRUE(t.clock.Set("2026-01-24T12:00:00"));
    Settings& s = t.state.settings;
    s.centerLat = 40;
    s.centerLon = 90;
    s.timeZone = 0;
    s.mapRange = 64;
    t.state.view.cosCenterLat = 1;
    t.state.view.mapScaleK = 10000.0f / 64;
    t.state.view.aspectX = kAspect;
    t.state.screen.currentPage = "MAP";
    t.screen.Clear();
  }
  void Row(int row, const std::string& record) {
    t.state.tables.stationRecord[static_cast<size_t>(row)].Set(record);
    t.state.tables.stationCount = std::max(t.state.tables.stationCount, row);
  }
  test::TestStation t;
};

TEST_F(CursorTest, HookFindsTheHighestRowAndReleasesOnTheSecondHook) {
  Row(0, "N0OWN     @241200z4100.00N/09100.00W-");
  Row(1, "N0ONE     @241200z4000.03N/09000.03W>");
  Row(2, "N0TWO     @241200z4000.02N/09000.02W>");  // both inside the 0.0512-degree window
  Row(3, "N0OUT     @241200z4004.00N/09000.00W>");
  t.state.view.cursorLat = 40;
  t.state.view.cursorLon = 90;
  FindAtCursor(t.state, t.platform);
  EXPECT_EQ(t.state.tables.selectedStation, 2);
  EXPECT_NEAR(t.state.view.cursorLat, 40 + 0.02 / 60, 1e-4);  // the cursor moved onto it
  t.state.tables.alarmStation = 2;
  FindAtCursor(t.state, t.platform);
  EXPECT_EQ(t.state.tables.selectedStation, -1);  // released
  EXPECT_EQ(t.state.tables.alarmStation, -1);
  // Nothing there: "Nothing found..." framed in green.
  t.state.view.cursorLat = 30;
  t.state.tables.selectedStation = 1;
  FindAtCursor(t.state, t.platform);
  EXPECT_EQ(t.state.tables.selectedStation, -1);
  const int top = static_cast<int>((t.state.screen.textRows - 4) * t.state.screen.rowHeight);
  EXPECT_EQ(t.screen.Point(128, top), 10);
}

TEST_F(CursorTest, CursorIsDrawnByExclusiveOrAndNotAtTheEdge) {
  t.state.symbols.cursorX = 100;
  t.state.symbols.cursorY = 100;
  DrawCursor(t.state, t.platform);
  // On the cleared screen 0 xor 14 shows 14; the second drawing gives 14 xor 14, which is 0.
  EXPECT_EQ(t.screen.Point(100, 100 - 3), 14);
  DrawCursor(t.state, t.platform);
  EXPECT_EQ(t.screen.Point(100, 100 - 3), 0);  // drawn twice: restored
  t.state.symbols.cursorX = 2;
  t.state.symbols.cursorY = 10;
  DrawCursor(t.state, t.platform);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(t.screen.Point(x, y), 0);
  }
}

TEST_F(CursorTest, AutoTrackMovesTheWindowAhead) {
  t.state.settings.mapRange = 75;
  t.state.settings.centerLat = 40;
  t.state.settings.centerLon = 90;
  // 1.2 degrees east (west-positive 88.8) and 0.2 north.
  EXPECT_TRUE(AutoTrack(t.state, 40.2f, 88.8f));
  // The station lies east of the centre at 88.8, so one degree further east is 87.8.
  EXPECT_NEAR(t.state.settings.centerLon, 87.8, 1e-4);  // one degree beyond the station
  EXPECT_NEAR(t.state.settings.centerLat, 40.2, 1e-4);
  // This position is the new centre itself, so the window has no reason to move.
  EXPECT_FALSE(AutoTrack(t.state, 40.2f, 87.8f));
}

TEST_F(CursorTest, GoToStationWithoutPositionRecentresOnTheCursor) {
  ReadMapIndex(t.state, t.platform);  // as start-up does: the new view is drawn
  Row(1, "N0NONE    @241200z");
  t.state.view.cursorLat = 41.5f;
  t.state.view.cursorLon = 91.5f;
  t.state.tables.currentStation = 1;
  GoToStation(t.state, t.platform);
  EXPECT_FLOAT_EQ(t.state.settings.centerLat, 41.5f);
  EXPECT_FLOAT_EQ(t.state.settings.centerLon, 91.5f);
  // "G" keeps the view.
  Row(2, "N0HERE    @241200z4000.00N/09000.00W>");
  t.state.tables.currentStation = 2;
  t.state.screen.lastCommand = "G";
  GoToStation(t.state, t.platform);
  EXPECT_FLOAT_EQ(t.state.settings.centerLat, 41.5f);
  EXPECT_FLOAT_EQ(t.state.view.cursorLat, 40);
}

TEST_F(CursorTest, SteppingSkipsStationsOffTheView) {
  Row(0, "N0OWN     @241200z1000.00N/09000.00W-");
  Row(1, "N0FAR     @241200z1000.00N/09000.00W>");
  Row(2, "N0NEAR    @241200z4000.10N/09000.10W>");
  Row(3, "N0FAR2    @241200z1000.00N/09000.00W>");
  StepStation(t.state, t.platform, 3, +1);  // 3 is off: wraps to 0, 1, then 2
  EXPECT_EQ(t.state.tables.currentStation, 2);
  StepStation(t.state, t.platform, 1, -1);  // backward: 1 off, 0 off, wraps to 3 off, 2
  EXPECT_EQ(t.state.tables.currentStation, 2);
  // All off the view: every row tried once, then the note.
  Row(2, "N0FAR3    @241200z1000.00N/09000.00W>");
  // The starting row is tried too, so the search goes 0, 1, 2, 3 and leaves the last one current.
  StepStation(t.state, t.platform, 0, +1);
  EXPECT_EQ(t.state.tables.currentStation, 3);
}

TEST_F(CursorTest, RangeAndBearing) {
  const struct {
    float lat, lon;
    float bearing;
  } kCases[] = {
      {40, 91, 270},  // due west on the same latitude (west positive)
      {41, 90, 0},    // due north
      {39, 90, 180},  // due south
      {40, 89, 90},   // due east
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bearing);
    t.state.view.cursorLat = c.lat;
    t.state.view.cursorLon = c.lon;
    const RangeBearingResult rb = RangeBearing(t.state, t.platform, false);
    EXPECT_NEAR(rb.bearing, c.bearing, 0.6);
    EXPECT_GT(rb.distance, 40);
  }
  t.state.view.cursorLat = 41;
  t.state.view.cursorLon = 90;
  EXPECT_NEAR(RangeBearing(t.state, t.platform, false).distance, 60 * 1.1508, 0.01);
  t.state.view.cursorLat = 40;
  EXPECT_EQ(RangeBearing(t.state, t.platform, true).distance, 0);
}

// A cursor on the map centre (a station hooked there) is no distance and no
// bearing, whatever rounding leaves of the arc between the two points.
TEST_F(CursorTest, CursorOnTheCentreReadsNoBearing) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  const struct {
    float lat, lon;
  } kCentres[] = {{40, 90},       {33.3f, -117.1f}, {51.477f, 0.0005f}, {-33.87f, -151.21f},
                  {64.1f, 21.9f}, {0.01f, 45.5f},   {39.95f, 75.17f}};
  for (const auto& c : kCentres) {
    SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
    t.state.settings.centerLat = t.state.view.cursorLat = c.lat;
    t.state.settings.centerLon = t.state.view.cursorLon = c.lon;
    t.screen.Clear();
    const RangeBearingResult rb = RangeBearing(t.state, t.platform, false);
    EXPECT_EQ(rb.bearing, 0);
    EXPECT_EQ(rb.distance, 0);
    // The readout cells match "000", the degree sign and a zero distance.
    gfx::Screen want;
    want.PrintAt(4, 2, "000\xF8 0   ", t.state.settings.foreColour);
    const int top = 3 * want.cellHeight();
    for (int y = top + 1; y < top + want.cellHeight(); ++y) {  // under the frame
      for (int x = 8; x < 8 * 10; ++x) ASSERT_EQ(t.screen.Point(x, y), want.Point(x, y));
    }
  }
}

// A dozen stations of different kinds, ages and courses, decoded from their
// packets, drawn on a blank map.
TEST_F(CursorTest, GoldenMapOfDecodedStations) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  Tables& tb = t.state.tables;
  tb.stationRecord[0].Set("N0OWN     @241200z4000.00N/09000.00W-own station");
  tb.zuluStamp = "241200z";
  tb.localStamp = "241200";
  tb.localStampSp = "241200 ";
  t.state.symbols.ageGreying = -1;
  t.state.symbols.phgPlotMode = 1;
  t.state.settings.mapRange = 32;
  t.state.view.mapScaleK = 10000.0f / 32;
  t.state.settings.deadReckoning = 0;
  const char* kPackets[] = {
      "W1CAR>APRS,WIDE2-1:@241155z4005.00N/09010.00W>045/030Car north-east",
      "W2TRK>APRS:@241150z3956.00N/08950.00Wk180/045Truck south",
      "W3WX>APRS:@241130z4010.00N/08940.00W_270/010g015t045",
      "W4DIGI>APRS:!4012.00N/09020.00W#PHG5132 digi",
      "W5OLD>APRS:@240600z3950.00N/09025.00W-Old house",
      "W6BOAT>APRS:@241158z3948.00N/08955.00Ws300/012Boat",
      "W7JET>APRS:@241159z4015.00N/08955.00W^090/250Jet",
      "W8HOSP>APRS:!4002.00N/09030.00Wh Hospital",
      "W9DF>APRS:@241158z3945.00N/09005.00W\\000/000/045/853 DF",
      "K0DIG>APRS:!4008.00N\\09003.00W# wide digi",
      "K3OBJ>APRS:;AREA1    *241150z4003.00N\\08945.00Wl412/1200 area",
      "K1BIKE>APRS:@241157z3958.00N/09015.00Wb270/010Bike",
      "K2VAN>APRS:@241156z4000.00N\\08935.00Wv090/020Van",
  };
  for (const char* line : kPackets) {
    DoRcvPkt(t.state, t.platform, line);
    if (t.state.handover.positReady) StorePosition(t.state, t.platform);
  }
  EXPECT_GE(tb.stationCount, 12);

  t.screen.Clear();
  DrawAllStations(t.state, t.platform);
  EXPECT_TRUE(test::MatchesGolden(t.screen, "symbols/map"));
}

TEST_F(CursorTest, SymbolTablePageGolden) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  SymbolTablePage(t.state, t.platform);
  EXPECT_TRUE(test::MatchesGolden(t.screen, "symbols/table-page"));
}

}  // namespace
}  // namespace kivo
