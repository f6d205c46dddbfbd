// A track history replayed through the FILE menu moves its station across
// the map of the real headless program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

ConfigImage MapConfig() {
  return test::BostonStation(false, "Replay station");
}

// A boat sailing north past Cape Ann, one record a minute, in the track
// history's record layout; far enough apart that the labels stay clear.
std::vector<std::string> Voyage() {
  std::vector<std::string> lines;
  for (int i = 0; i < 8; ++i) {
    char line[96];
    const double lat = 41.90 + 0.15 * i;
    const double lon = 70.55 - 0.07 * i;
    const int latDeg = static_cast<int>(lat), lonDeg = static_cast<int>(lon);
    std::snprintf(line, sizeof line,
                  "W1SEA-8   =0112%02dz%02d%05.2fN/%03d%05.2fWs020/008 under sail", i, latDeg,
                  (lat - latDeg) * 60, lonDeg, (lon - lonDeg) * 60);
    lines.push_back(line);
  }
  return lines;
}

std::string ShotAt(const test::HeadlessHome& home, double seconds) {
  return std::to_string(seconds) + ":" +
         home.File(std::to_string(static_cast<int>(seconds)) + ".png");
}

gfx::IndexedImage Picture(const test::HeadlessHome& home, int seconds) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(std::to_string(seconds) + ".png"), &image, &why)) << why;
  return image;
}

// FILE, Replay, the file's name and Enter for every station; a line every
// 0.4 s. The first picture is taken three lines in, the second at the last.
TEST(TrackReplay, StationMovesAcrossTheMap) {
  test::HeadlessHome home;
  home.UseClassicLabels();
  home.WriteConfig(MapConfig());
  home.WriteLines("HSTS/VOYAGE.HST", Voyage());
  ASSERT_EQ(home.Run({"--run-seconds", "7", "--keys", "{Wait 1}FRVOYAGE{Enter}{Enter}",
                      "--screenshot-at", ShotAt(home, 2), "--screenshot-at", ShotAt(home, 4.2)}),
            0);
  EXPECT_TRUE(test::MatchesGolden(Picture(home, 2), "integration/replay-early"));
  EXPECT_TRUE(test::MatchesGolden(Picture(home, 4), "integration/replay-late"));
}

}  // namespace
}  // namespace kivo
