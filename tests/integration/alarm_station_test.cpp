// A Mic-E emergency heard by the whole station: the station in alarm is
// marked, the view moves to it once and the alarm circle is drawn around the
// own position on every pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/projection.h"
#include "core/station_table.h"
#include "headless_home.h"

namespace kivo {
namespace {

// N1SOS-9 at 41 30.00 N 70 30.10 W sends message code 7: the destination's
// first three characters are digits.
constexpr const char* kEmergency = "N1SOS-9>413P0P,WIDE2-1:`b:&l0I>/Help needed";
constexpr float kAlarmRadius = 0.5f;  // degrees

// Colour 12 on the circle's outline near a point (the outline is one pixel
// wide, rounded).
bool RedNearOn(const gfx::Screen& screen, float x, float y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (screen.Point(gfx::ToPixel(x) + dx, gfx::ToPixel(y) + dy) == 12) return true;
    }
  }
  return false;
}

struct AlarmStation : testing::Test {
  test::TestStation t;
  State& st = t.state;

  // Runs the configured Boston station; the line is heard twice once the
  // TNC is up (the first copy only makes the sender's row).
  void RunHearing(const std::string& line, double seconds) {
    ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV",
                                 FormatConfig(test::BostonStation(true, "Harbour watch")),
                                 Files::Write::kReplace),
              0);
    int fed = 0;
    t.host.SetTickHook([&] {
      // The alarm radius has no entry of its own; it is set once the
      // configuration has been read.
      st.settings.alarmRadius = kAlarmRadius;
      if (fed < 2 && t.clock.Elapsed() > 20 + 10 * fed) {
        t.serial.Feed(1, line + "\r");
        ++fed;
      }
    });
    t.keys.Type("{Wait 1}");
    const int status = t.RunFor(seconds);
    t.host.SetTickHook({});
    ASSERT_EQ(status, 0);
  }
  int RowOf(std::string_view call) const {
    for (int r = 1; r <= st.tables.stationCount; ++r) {
      if (st.tables.stationRecord[static_cast<std::size_t>(r)].Get(rec::kCall) == call) return r;
    }
    return -1;
  }
  bool RedNear(float x, float y) const { return RedNearOn(t.screen, x, y); }
};

TEST_F(AlarmStation, EmergencyMovesTheViewOnceAndTheCircleIsDrawn) {
  RunHearing(kEmergency, 40);
  const int row = RowOf("N1SOS-9  ");
  ASSERT_GT(row, 0);
  EXPECT_EQ(st.tables.stationRecord[static_cast<std::size_t>(row)].At(10), 'A')
      << st.tables.stationRecord[static_cast<std::size_t>(row)].str();
  EXPECT_EQ(st.tables.alarmStation, row);
  EXPECT_TRUE(st.transmit.alarmCentred);
  EXPECT_NEAR(st.settings.centerLat, 41.5, 1e-3);
  EXPECT_NEAR(st.settings.centerLon, 70.5017, 1e-3);
  EXPECT_EQ(st.screen.currentPage, "MAP");

  // Around Boston (42.35 N 71.06 W), 0.5 degree at 156.25 pixels to the
  // degree, the radius along x: 107 pixels.
  const float x = Xval(st, 71.06f);
  const float y = Yval(st, 42.35f);
  const float r = kAlarmRadius * st.view.mapScaleK * 1.37f;
  ASSERT_NEAR(r, 107, 0.5);
  const float ry = r * static_cast<float>(t.screen.defaultAspect());
  EXPECT_TRUE(RedNear(x + r, y));
  EXPECT_TRUE(RedNear(x - r, y));
  EXPECT_TRUE(RedNear(x, y + ry));
  const float d = static_cast<float>(std::sqrt(0.5));
  EXPECT_TRUE(RedNear(x + r * d, y + ry * d));
}

// The alarm circle has a setting of its own: alarm-miles= in SYSTEM/KIVO.INI
// for every start, the SETUP menu's Other Circle for the run.
TEST_F(AlarmStation, TheCircleIsSetInMiles) {
  const struct {
    const char* what;
    const char* ini;
    const char* keys;
    float miles;
  } kWays[] = {
      {"KIVO.INI", "alarm-miles=34.525\r\n", "{Wait 1}", 34.525f},
      {"SETUP Other Circle", "", "{Wait 1}{Alt-S}OC20{Enter}{Wait 6}", 20},
      {"a bad value is left out", "alarm-miles=far\r\n", "{Wait 1}", 0},
  };
  for (const auto& w : kWays) {
    SCOPED_TRACE(w.what);
    test::TestStation s;
    ASSERT_EQ(s.files.WriteLines("\\CFIGkeps.KIV",
                                 FormatConfig(test::BostonStation(false, "Harbour watch")),
                                 Files::Write::kReplace),
              0);
    ASSERT_EQ(s.files.WriteLines("SYSTEM\\KIVO.INI", {w.ini}, Files::Write::kReplace), 0);
    s.keys.Type(w.keys);
    ASSERT_EQ(s.RunFor(15), 0);
    EXPECT_NEAR(s.state.settings.alarmRadius * kAlarmMilesPerDegree, w.miles, 1e-3);
    if (w.miles == 0) continue;
    const float x = Xval(s.state, 71.06f);
    const float y = Yval(s.state, 42.35f);
    const float r = s.state.settings.alarmRadius * s.state.view.mapScaleK * 1.37f;
    EXPECT_TRUE(RedNearOn(s.screen, x + r, y)) << "the circle is drawn";
  }
}

}  // namespace
}  // namespace kivo
