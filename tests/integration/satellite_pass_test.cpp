// Satellites crossing the United States map of the real headless program
// over a quarter of an hour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station_table.h"
#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

ConfigImage UsaConfig() {
  ConfigImage image;
  image.settings.myCall = "K0KIV    ";
  image.settings.tncPresent = 0;
  image.settings.tncPortName = "NONE";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 39.5f;
  image.settings.centerLon = 98.35f;
  image.settings.mapRange = 1200;
  image.ownRecord = "K0KIV     =010000z3903.00N/09540.00W-Topeka";
  image.ownStatus = "K0KIV    ";
  return image;
}

gfx::IndexedImage Picture(const std::string& path) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(path, &image, &why)) << why;
  return image;
}

std::string SatelliteRow(const test::StateDump& dump) {
  for (const std::string& row : dump.Rows("StationRecord")) {
    if (row.rfind("NOAA-18 ", 0) == 0) return row;
  }
  return {};
}

// The shipped element sets on the day after their epoch, one satellite a
// periodic pass: NOAA-18 and LO-74
// come down from the north, each new position drawn white and the one it
// replaces dark blue; pictured after three and a half and after seven minutes.
TEST(SatellitePass, SatelliteCrossesTheMap) {
  test::HeadlessHome home;
  home.UseClassicLabels();
  home.WriteConfig(UsaConfig());
  ASSERT_EQ(
      home.Run({"--clock", "2017-04-28T08:22:00", "--run-seconds", "900", "--keys", "{Wait 1}",
                "--screenshot-at", "200:" + home.File("early.png"), "--screenshot-at",
                "420:" + home.File("late.png"), "--dump-state", home.File("dump.txt")}),
      0);
  EXPECT_TRUE(test::MatchesGolden(Picture(home.File("early.png")), "integration/satellite-early"));
  EXPECT_TRUE(test::MatchesGolden(Picture(home.File("late.png")), "integration/satellite-late"));
  const std::string row = SatelliteRow(test::StateDump(home.Read("dump.txt")));
  EXPECT_EQ(row.substr(26, 1) + row.substr(36, 1), "/0") << row;
  EXPECT_NE(row.find("/A=999999"), std::string::npos) << row;
  // By the end of the quarter hour it has left the map for Mexico.
  const RecordPosition end = ReadRecordPosition(Record80(row).view());
  EXPECT_LT(end.lat, 25);
  EXPECT_NEAR(end.lon, 98, 5);
}

}  // namespace
}  // namespace kivo
