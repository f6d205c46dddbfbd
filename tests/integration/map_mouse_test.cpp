// The mouse steers the map through the whole program: the wheel zooms around
// the pointer, a drag pans, a double-click centres, and Find brings a
// station found off the view into it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "headless_home.h"

namespace kivo {
namespace {

constexpr double kAspectX = 1.3714286;
constexpr double kYCenter = 175;

struct View {
  double lat = 0, lon = 0, range = 0;
};

struct Place {
  double lat = 0, lon = 0;
};

double Number(const test::StateDump& dump, const std::string& name) {
  auto it = dump.values.find(name);
  return it == dump.values.end() ? -1 : std::stod(it->second);
}

View ViewOf(const test::StateDump& dump) {
  return {Number(dump, "CenterLat"), Number(dump, "CenterLon"), Number(dump, "MapRange")};
}

// What the map draws at pixel x, y in a view (longitude west positive; a
// degree of longitude is narrower by the cosine of the centre's latitude).
Place PlaceAt(const View& v, int x, int y) {
  const double k = 10000 / v.range;
  const double aspect = kAspectX * std::cos(v.lat / 57.296);
  return {v.lat - (y - kYCenter) / k, v.lon - (x - 320) / (k * aspect)};
}

// The station-table row whose record starts with the call, or -1.
int RowOf(const test::StateDump& dump, const std::string& call) {
  auto it = dump.tables.find("StationRecord");
  if (it == dump.tables.end()) return -1;
  for (const auto& [row, text] : it->second) {
    if (text.rfind(call + " ", 0) == 0) return row;
  }
  return -1;
}

View RunWith(const std::string& keys) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Mouse"));
  EXPECT_EQ(home.Run({"--run-seconds", "8", "--keys", keys, "--dump-state", home.File("d.txt")}),
            0);
  return ViewOf(test::StateDump(home.Read("d.txt")));
}

const View kStart{42.35, 71.06, 64};

TEST(MapMouse, TheWheelZoomsTwiceAndKeepsThePlaceUnderThePointer) {
  const struct {
    int notches;
    double range;
  } kCases[] = {{1, 32}, {2, 16}, {-1, 128}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.notches);
    const View v = RunWith("{Wait 2}{Mouse 480 100}{Wait 0.5}{Wheel 480 100 " +
                           std::to_string(c.notches) + "}{Wait 2}");
    EXPECT_DOUBLE_EQ(v.range, c.range);
    const Place before = PlaceAt(kStart, 480, 100), after = PlaceAt(v, 480, 100);
    EXPECT_NEAR(after.lat, before.lat, 1e-3);
    EXPECT_NEAR(after.lon, before.lon, 1e-3);
  }
}

TEST(MapMouse, ADragMovesWhatLayUnderThePressToTheRelease) {
  const View v = RunWith(
      "{Wait 2}{Mouse 300 150}{Wait 0.3}{Mouse 300 150 1}{Wait 0.3}{Mouse 330 170 1}{Wait 0.3}"
      "{Mouse 400 200 1}{Wait 0.3}{Mouse 400 200 0}{Wait 2}");
  EXPECT_DOUBLE_EQ(v.range, 64);
  const Place pressed = PlaceAt(kStart, 300, 150), released = PlaceAt(v, 400, 200);
  EXPECT_NEAR(released.lat, pressed.lat, 1e-3);
  EXPECT_NEAR(released.lon, pressed.lon, 1e-3);
}

TEST(MapMouse, AClickLeavesTheViewAndADoubleClickCentresThere) {
  const std::string click = "{Mouse 400 100 1}{Wait 0.1}{Mouse 400 100 0}";
  const View once = RunWith("{Wait 2}{Mouse 400 100}{Wait 0.3}" + click + "{Wait 2}");
  EXPECT_NEAR(once.lat, kStart.lat, 1e-4);
  EXPECT_NEAR(once.lon, kStart.lon, 1e-4);

  const View twice =
      RunWith("{Wait 2}{Mouse 400 100}{Wait 0.3}" + click + "{Wait 0.1}" + click + "{Wait 2}");
  const Place at = PlaceAt(kStart, 400, 100);
  EXPECT_NEAR(twice.lat, at.lat, 1e-3);
  EXPECT_NEAR(twice.lon, at.lon, 1e-3);
  EXPECT_DOUBLE_EQ(twice.range, 64);
}

TEST(MapFind, AStationFoundOffTheViewIsBroughtIntoIt) {
  const struct {
    const char* call;
    View want;
  } kCases[] = {
      {"KD9FAR", {41.88, 87.63, 64}},  // Chicago, far off the Boston view
      {"KB1NEAR", kStart},             // in view: the map stays
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.call);
    test::HeadlessHome home;
    home.Write("SYSTEM/KIVOKEPS.ORB", "");
    home.WriteLines("LOGS/CAPTURE.TXT", {"KD9FAR>APRS:!4152.80N/08737.80W-Far away",
                                         "KB1NEAR>APRS:!4224.00N/07106.00W-Close by"});
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
    home.WriteConfig(test::BostonStation(true, "Find"));
    ASSERT_EQ(home.Run({"--run-seconds", "40", "--keys",
                        std::string("{Wait 30}OF") + c.call + "{Enter}{Wait 3}", "--dump-state",
                        home.File("d.txt")}),
              0);
    const test::StateDump dump(home.Read("d.txt"));
    ASSERT_GE(RowOf(dump, c.call), 1);
    const View v = ViewOf(dump);
    EXPECT_NEAR(v.lat, c.want.lat, 1e-3);
    EXPECT_NEAR(v.lon, c.want.lon, 1e-3);
    EXPECT_DOUBLE_EQ(v.range, c.want.range);
  }
}

}  // namespace
}  // namespace kivo
