// Command keys of the running program that reach past the pages: bulletins
// erased, the TNC's path changed, the weather watch and a grid square found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "integration/headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

// What the TNC on COM1 hears, a line every five seconds; the first comes
// while the station still starts and is not taken.
const std::vector<std::string> kHeard = {
    "N0PAD>APRS:>heard during the start-up",
    "W1AW>APRS,WIDE2-1::BLN1     :Club meeting Friday 7 pm at the station",
    "N1ABC>APRS::BLN2     :Marathon net on 146.94 Monday 7 pm",
    "KB1WX>APRS,TCPIP*:@011200z4212.70N/07106.90W_180/005g010t045r000p000P000h80b10150",
    "N1SEA-5>APRS,WIDE1-1:=4236.50N/07039.50WY090/004 sailing out of Gloucester",
};
// Everything heard by then.
constexpr int kHeardBySec = 30;

struct StationRun {
  test::HeadlessHome home;
  std::vector<std::string> sent;  // what the station wrote to the TNC, line by line
  std::string dump;

  // Runs the station with keys typed once everything was heard; extra are
  // more program arguments (screenshots).
  void Go(const std::string& keys, int seconds, std::vector<std::string> extra = {}) {
    home.WriteLines("LOGS/HEARD.TXT", kHeard);
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\HEARD.TXT 0.2 LOGS\\TX.TXT\nCOM2: NET\n");
    home.WriteConfig(test::BostonStation(true, "Harbour watch"));
    std::vector<std::string> args = {
        "--run-seconds", std::to_string(seconds),
        "--keys",        "{Wait " + std::to_string(kHeardBySec) + "}" + keys,
        "--dump-state",  home.File("dump.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_EQ(home.Run(args), 0);
    sent = test::SplitLines(home.Read("LOGS/TX.TXT"));
    dump = home.Read("dump.txt");
  }
  std::string Value(const std::string& name) const { return test::StateDump(dump).values[name]; }
  gfx::IndexedImage Picture(const std::string& name) const {
    gfx::IndexedImage image;
    std::string why;
    EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
    return image;
  }
};

// Pixels of a band of text rows (1-based, rows of 8 or 14 pixels) not in the background colour.
int InkInRows(const gfx::IndexedImage& image, int firstRow, int lastRow, int rowHeight) {
  int ink = 0;
  const int y0 = (firstRow - 1) * rowHeight;
  const int y1 = std::min(image.height, lastRow * rowHeight);
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[static_cast<std::size_t>(y * image.width + x)] != 0) ++ink;
    }
  }
  return ink;
}

TEST(CommandKeys, AltEOnTheBulletinPageErasesTheBulletins) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  StationRun r;
  const std::string before = std::to_string(kHeardBySec + 4) + ":" + r.home.File("before.png");
  r.Go("B{Wait 5}{Alt-E}{Wait 5}", kHeardBySec + 12,
       {"--screenshot-at", before, "--screenshot", r.home.File("after.png")});
  const test::StateDump d(r.dump);
  EXPECT_EQ(d.Rows("BulletinLines").size(), 1u) << "only the empty row 0 is left";
  EXPECT_EQ(r.Value("CurrentPage"), "BLTNS") << "the page is shown again";
  const int h = static_cast<int>(std::stod(r.Value("RowHeight")));
  // The two bulletins stood from row 4; the page shown again holds none.
  EXPECT_GT(InkInRows(r.Picture("before.png"), 4, 6, h), 500);
  EXPECT_EQ(InkInRows(r.Picture("after.png"), 4, 6, h), 0);
}

TEST(CommandKeys, AltEElsewhereKeepsTheBulletins) {
  StationRun r;
  r.Go("L{Wait 3}{Alt-E}{Wait 3}", kHeardBySec + 8);
  EXPECT_EQ(test::StateDump(r.dump).Rows("BulletinLines").size(), 4u)
      << "two, the empty row 0 and the last one in";
}

// OPERATIONS Digipath, Enter at the path menu: the TNC is asked for its path,
// told the new one and asked again, then goes back to converse mode.
TEST(CommandKeys, DigipathEnterSendsTheNewPathToTheTnc) {
  const struct {
    const char* answer;
    const char* command;  // the UNPROTO line sent, "" for none
  } kCases[] = {
      {"WIDE2-2", "UN KIVK01 VIA WIDE2-2"},
      {"NONE", "UN KIVK01"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    StationRun r;
    r.Go(std::string("OD") + "E{Enter}{Wait 3}" + c.answer + "{Enter}{Wait 5}", kHeardBySec + 12);
    const auto at = std::find(r.sent.begin(), r.sent.end(), "\x03UN ");
    ASSERT_NE(at, r.sent.end()) << "command mode and the path query";
    const std::vector<std::string> rest(at + 1, r.sent.end());
    std::vector<std::string> expected;
    if (c.command[0] != '\0') expected.push_back(c.command);
    expected.push_back("UN ");
    expected.push_back("conv");
    EXPECT_EQ(rest, expected);
  }
}

TEST(CommandKeys, DigipathListOnlyShowsThePaths) {
  StationRun r;
  r.Go("ODL{Enter}{Wait 3}", kHeardBySec + 6);
  EXPECT_EQ(std::count(r.sent.begin(), r.sent.end(), "UN "), 0);
  EXPECT_EQ(r.Value("CurrentPage"), "DIGipath");
}

// N watches the next weather station: its report on the top line and the
// hooked display on the bottom lines.
TEST(CommandKeys, NShowsTheWeatherWatchOfTheNextWeatherStation) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  StationRun r;
  const std::string before = std::to_string(kHeardBySec + 3) + ":" + r.home.File("before.png");
  r.Go(" {Wait 5}N{Wait 3}", kHeardBySec + 10,
       {"--screenshot-at", before, "--screenshot", r.home.File("after.png")});
  const test::StateDump d(r.dump);
  const std::string row = r.Value("WxWatchRow");
  ASSERT_NE(row, "-1");
  EXPECT_EQ(d.Row("StationRecord", std::stoi(row)).substr(0, 9), "KB1WX    ");
  const gfx::IndexedImage a = r.Picture("before.png"), b = r.Picture("after.png");
  const int h = static_cast<int>(std::stod(r.Value("RowHeight")));
  const int rows = std::stoi(r.Value("TextRows"));
  EXPECT_NE(InkInRows(a, 1, 1, h), InkInRows(b, 1, 1, h)) << "the report on the top line";
  EXPECT_NE(InkInRows(a, rows - 3, rows - 2, h), InkInRows(b, rows - 3, rows - 2, h))
      << "the hooked display";
}

// Find with a grid square: the map is drawn around the square and the square
// boundaries are marked on it, with the locator readout.
TEST(CommandKeys, FindAGridSquareMarksItOnTheMap) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  StationRun r;
  r.home.UseClassicLabels();
  r.Go("OF[FN31{Enter}{Wait 20}", kHeardBySec + 22, {"--screenshot", r.home.File("grid.png")});
  // Inside FN31 (41 to 42 N, 72 to 74 W).
  EXPECT_NEAR(std::stod(r.Value("CenterLat")), 41.5, 0.5);
  EXPECT_NEAR(std::stod(r.Value("CenterLon")), 73, 1);
  EXPECT_EQ(r.Value("MapRange"), "64");
  const gfx::IndexedImage image = r.Picture("grid.png");
  // Square boundaries are lines of colour 1 right across the map.
  int fullRows = 0;
  for (int y = 0; y < image.height; ++y) {
    int blue = 0;
    for (int x = 0; x < image.width; ++x) {
      blue += image.pixels[static_cast<std::size_t>(y * image.width + x)] == 1;
    }
    if (blue > image.width * 9 / 10) ++fullRows;
  }
  EXPECT_GE(fullRows, 2);
  EXPECT_TRUE(test::MatchesGolden(image, "ui/find-grid-square"));
}

}  // namespace
}  // namespace kivo
