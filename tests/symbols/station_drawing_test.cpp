#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/projection.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

class StationDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCharGlyphs(t.state, t.platform), 0);
    ASSERT_TRUE(t.clock.Set("2026-01-01T12:00:00"));
    Settings& s = t.state.settings;
    s.centerLat = 40;
    s.centerLon = 90;
    s.timeZone = 0;
    t.state.symbols.showCalls = 0;  // labels would cover the lines looked at
    Range(64);
    t.screen.Clear();
  }
  void Range(float r) {
    t.state.settings.mapRange = r;
    t.state.view.cosCenterLat = 1;
    t.state.view.mapScaleK = 10000 / r;
    t.state.view.aspectX = kAspect;
  }
  // Row 1 holds the record; returns what drawing it came to.
  UnitDrawn Draw(const std::string& record, int mode = 1, float* erase = nullptr) {
    t.state.tables.stationRecord[1].Set(record);
    t.state.tables.stationCount = 1;
    float e = 0;
    UnitDrawn d = DrwUnit(t.state, t.platform, erase ? *erase : e, 1, "", 0, mode);
    return d;
  }
  int Lit(int x1, int x2, int y, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += t.screen.Point(x, y) == colour;
    return n;
  }
  int Drawn() {
    int n = 0;
    for (int y = 0; y < t.screen.height(); ++y) n += Lit(0, 639, y, -2) + (640 - Lit(0, 639, y, 0));
    return n;
  }
  test::TestStation t;
};

TEST_F(StationDrawing, PositionsThatAreNotDrawn) {
  EXPECT_TRUE(Draw("N0ZERO    @011200z0000.00N/00000.00W/").near == false || Drawn() == 0);
  EXPECT_EQ(Drawn(), 0);
  // Longitude hundredths blank: hidden below range 8.
  Range(4);
  Draw("N0AMB     @011200z4000.00N/09000.0 W/");
  EXPECT_EQ(Drawn(), 0);
  Range(8);
  Draw("N0AMB     @011200z4000.00N/09000.0 W/");
  EXPECT_GT(Drawn(), 0);
  // Thirty degrees east: skipped, but an area object there is still processed.
  Range(64);
  t.screen.Clear();
  EXPECT_FALSE(Draw("N0FAR     @011200z4000.00N/06000.00W/").near);
  EXPECT_TRUE(Draw("AREA      @011200z4000.00N\\06000.00Wl412/1200").near);
}

TEST_F(StationDrawing, CourseVectorAndOldPosition) {
  Draw("N0MOVE    @011200z4000.00N/09000.00W/090/000");
  EXPECT_NEAR(t.state.symbols.lastVectorX, 320 + std::log(2.0f) * 9, 0.01);
  EXPECT_EQ(t.screen.Point(326, 175), 15);
  EXPECT_EQ(t.screen.Point(328, 175), 0);
  t.screen.Clear();
  Draw("N0MOVE    @011200z4000.00N/09000.00W/090/000", 2);
  EXPECT_EQ(t.screen.Point(318, 175), 1);  // the old position in blue
  EXPECT_EQ(t.screen.Point(326, 175), 8);  // with a grey vector
}

TEST_F(StationDrawing, DirectionFindingLineStyle) {
  Draw("N0DF      @011200z4000.00N/09000.00W\\000/000/090/853");
  const int dashed = Lit(330, 430, 175, 14);
  t.screen.Clear();
  Draw("N0DF      @011200z4000.00N/09000.00W\\000/000/090/859");
  const int solid = Lit(330, 430, 175, 14);
  EXPECT_EQ(solid, 101);  // 32 miles east reach past x 430
  EXPECT_GT(dashed, 30);
  EXPECT_LT(dashed, 45);  // mask 63: six pixels in sixteen
}

TEST_F(StationDrawing, PhgRangeCircle) {
  t.state.symbols.phgPlotMode = 1;
  float erase = 0;
  Draw("N0PHG     @011200z4000.00N/09000.00W#PHG5132", 1, &erase);
  EXPECT_NEAR(erase, std::sqrt(std::sqrt(25 * std::pow(10.0f, 0.3f) / 20) * 2 * 20), 1e-3);
}

TEST_F(StationDrawing, AgeInHours) {
  ASSERT_TRUE(t.clock.Set("2026-01-02T00:10:00"));
  EXPECT_NEAR(StationAgeHours(t.state, t.platform, "@012350z"), 0.333, 0.01);
  EXPECT_NEAR(StationAgeHours(t.state, t.platform, "@000500h"), 0.083, 0.01);
  EXPECT_EQ(StationAgeHours(t.state, t.platform, "@200000z"), 48);  // clamped
  EXPECT_EQ(StationAgeHours(t.state, t.platform, "junk"), 48);      // unreadable: old
  // Greyed when old, only with age greying on.
  t.state.symbols.ageGreying = -1;
  Draw("N0OLD     @011000z4000.00N/09000.00W/");
  EXPECT_EQ(t.screen.Point(320, 175), 8);
}

TEST_F(StationDrawing, JustFilter) {
  const struct {
    const char* symbol;
    const char* filter;
    bool pass;
  } kCases[] = {
      {"/>", "DoM", true},  {"/-", "DoM", false}, {"\\>", "DoM", true}, {"/I", "DoW", false},
      {"/_", "DoW", true},  {"/_", "DoD", false}, {"\\_", "DoD", true}, {"/#", "DoD", true},
      {"/>", "DoN", true},  {"\\t", "DoN", true}, {"/>", "/>", true},   {"/>", "/<", false},
      {"/>", "Zzz", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + c.filter);
    EXPECT_EQ(JustMatch(c.symbol, c.filter, 15), c.pass);
  }
  EXPECT_TRUE(JustMatch("/-", "DoL", 15));
  EXPECT_FALSE(JustMatch("/-", "DoL", 8));
  // With no selection active only marked rows are drawn.
  t.state.symbols.showAllStations = 0;
  EXPECT_FALSE(Draw("N0HOUSE   @011200z4000.00N/09000.00W-").shown);
  EXPECT_TRUE(Draw("N0HOUSE  S@011200z4000.00N/09000.00W-").shown);
}

TEST_F(StationDrawing, GarbageRecordsDrawSafely) {
  const char* kRecords[] = {
      "",
      "X@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@",
      "N0X       @011200z4000.00N\\09000.00Wl999/999{999",
      "N0X       @011200z4000.00N/09000.00W@999/999TS>999&999",
      "N0X       @011200z4000.00N/09000.00W\\000/000/999/999DFS9999",
  };
  t.state.symbols.phgPlotMode = 2;
  for (const char* r : kRecords) {
    SCOPED_TRACE(r);
    Draw(r);
  }
  float erase = 1;
  EXPECT_FALSE(DrwUnit(t.state, t.platform, erase, 9999, "", 0, 1).near);
  EXPECT_FALSE(DrwUnit(t.state, t.platform, erase, -1, "", 0, 1).near);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// The redraw passes a row at once exactly when drawing it would stop at its
// position: what a row is drawn as is the same with and without the pass.
TEST_F(StationDrawing, RowsPassedByTheRedrawAreTheRowsNotNear) {
  const char* kRecords[] = {
      "N0IN      @011200z4000.00N/09000.00W>",   // the centre
      "N0EDGE    @011200z4001.00N/08958.00W-",   // inside, off the middle
      "N0NORTH   @011200z4300.00N/09000.00W-",   // north of the view
      "N0EAST    @011200z4000.00N/08500.00W-",   // east of it
      "N0WORLD   @011200z4000.00S/09000.00E-",   // the other side of the world
      "N0AREA    @011200z4500.00N\\08000.00Wl",  // an area object far away: always drawn
      "N0EMPTY",                                 // no position at all
  };
  for (const char* record : kRecords) {
    t.state.tables.stationRecord[1].Set(record);
    const bool inView = StationRowInView(t.state, 1);
    EXPECT_EQ(inView, Draw(record).near) << record;
  }
  // The position remembered for a row follows its record.
  Draw(kRecords[2]);
  EXPECT_FALSE(StationRowInView(t.state, 1));
  t.state.tables.stationRecord[1].Set(kRecords[0]);
  EXPECT_TRUE(StationRowInView(t.state, 1));
  // And the view: a move of the centre brings the row in.
  t.state.tables.stationRecord[1].Set(kRecords[2]);
  EXPECT_FALSE(StationRowInView(t.state, 1));
  t.state.settings.centerLat = 43;
  EXPECT_TRUE(StationRowInView(t.state, 1));
  EXPECT_FALSE(StationRowInView(t.state, -1));
  EXPECT_FALSE(StationRowInView(t.state, t.state.tables.StationRows()));
}

}  // namespace
}  // namespace kivo
