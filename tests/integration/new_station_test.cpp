// A new station Entered through its set-up, and a station whose configuration
// file is damaged, as the operator meets them at start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "integration/headless_home.h"

namespace kivo {
namespace {

// True when the text is drawn at row 1, column 1 of the picture in colour.
bool ShowsAtTop(const gfx::IndexedImage& image, const std::string& text, int colour) {
  gfx::Screen expected;
  expected.SetMode(9);
  expected.SetTextRows(43);  // the simulated display has 43 rows
  expected.PrintAt(1, 1, text, colour);
  const int h = expected.cellHeight();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < static_cast<int>(text.size()) * 8; ++x) {
      if (image.pixels[static_cast<std::size_t>(y * image.width + x)] != expected.Point(x, y))
        return false;
    }
  }
  return true;
}

// Enter through every question on a UTC machine (the simulated clock is UTC):
// the clock is taken as Zulu, so the stamps are the clock's own time, and the
// beacons go out on today's path.
TEST(NewStation, EnterThroughSetupOnAUtcClockGivesTrueStampsAndAWorkingPath) {
  test::HeadlessHome home;
  std::string keys = "{Wait 1}";
  for (int i = 0; i < 15; ++i) keys += "{Enter}";
  keys += "{Wait 3}{Alt-S}S{Enter}{Wait 3}";
  ASSERT_EQ(home.Run({"--clock", "2026-03-04T15:06:07", "--keys", keys, "--run-seconds", "20",
                      "--dump-state", home.File("dump.txt")}),
            0);
  const std::string text = home.Read("dump.txt");
  const test::StateDump dump(text);
  EXPECT_EQ(dump.values.at("ClockIsZulu"), "-1");
  EXPECT_EQ(dump.values.at("TimeZone"), "0");
  EXPECT_EQ(dump.values.at("DigiPath"), " VIA WIDE1-1,WIDE2-1");
  EXPECT_EQ(dump.values.at("HomePath"), " VIA WIDE1-1,WIDE2-1");
  // 15:06 UTC on the 4th: the own record, its status and the heard stations agree.
  EXPECT_EQ(dump.Row("StationRecord", 0), "NOCALL    @041506z0000.00N/00000.00WIKIVO station");
  EXPECT_EQ(dump.Row("StatusTable", 0), "NOCALL    041506 >041506z Startup.");
  EXPECT_EQ(dump.Row("StationRecord", 2).substr(10, 8), "!041506z");
  // SAVE kept them: the next start reads the same path and clock.
  const std::vector<std::string> saved = test::SplitLines(home.Read("CFIGkeps.KIV"));
  ASSERT_EQ(saved.size(), 53u);
  bool pathSaved = false;
  for (const std::string& line : saved)
    pathSaved = pathSaved || line.find("WIDE1-1,WIDE2-1") != std::string::npos;
  EXPECT_TRUE(pathSaved);
}

// A configuration cut after line 20 is no new station: the start says where it
// is damaged, keeps a copy, and runs on the call and settings that could be read.
TEST(NewStation, ADamagedConfigurationIsReportedAndWhatCouldBeReadIsKept) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Damaged file"));
  std::vector<std::string> lines = test::SplitLines(home.Read("CFIGkeps.KIV"));
  ASSERT_EQ(lines.size(), 53u);
  lines.resize(20);
  home.WriteLines("CFIGkeps.KIV", lines);

  // Waiting at the report: the message names the file and the line.
  ASSERT_EQ(home.Run({"--run-seconds", "3", "--screenshot-at", "2:" + home.File("report.png"),
                      "--dump-state", home.File("waiting.txt")}),
            0);
  gfx::IndexedImage image;
  std::string why;
  ASSERT_TRUE(gfx::ReadPng(home.File("report.png"), &image, &why)) << why;
  EXPECT_TRUE(ShowsAtTop(image, "\\CFIGkeps.KIV is damaged at line 21.", 12));
  EXPECT_EQ(test::SplitLines(home.Read("CFIGkeps.KIV.BAD")), lines) << "the damaged file is kept";

  // Enter goes on with the call and the map view that were read, no set-up questions.
  ASSERT_EQ(home.Run({"--keys", "{Wait 1}{Enter}{Wait 3}", "--run-seconds", "8", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("MyCall"), "K1KIV");
  EXPECT_EQ(dump.Row("StationRecord", 0).substr(0, 10), "K1KIV     ");
  EXPECT_EQ(dump.values.at("MapRange"), "64");
  EXPECT_EQ(test::SplitLines(home.Read("CFIGkeps.KIV")), lines) << "nothing overwrote it";
}

// A value that cannot be meant (a time zone of 3.3e14 hours, a map list named
// "0,0,0") is damage too: the setting keeps its default, the start names the
// line, and the station runs rather than refusing to start.
TEST(NewStation, AnImpossibleValueFallsBackToItsDefault) {
  const struct {
    const char* what;
    int line;  // 1-based
    const char* text;
    const char* setting;
    const char* value;
  } kValues[] = {
      {"huge time zone", 20, "333333333333333,0,0", "TimeZone", "-5"},
      {"map list without its name", 3, "0,0,0", "MapListExt", "USA"},
      {"map list of blanks", 3, "MAPLIST.   ", "MapListExt", "USA"},
      {"latitude past the pole", 7, "142.35,71.06,64", "CenterLat", "0"},
  };
  for (const auto& v : kValues) {
    SCOPED_TRACE(v.what);
    test::HeadlessHome home;
    home.WriteConfig(test::BostonStation(false, "Odd values"));
    std::vector<std::string> lines = test::SplitLines(home.Read("CFIGkeps.KIV"));
    ASSERT_EQ(lines.size(), 53u);
    lines[static_cast<std::size_t>(v.line - 1)] = v.text;
    home.WriteLines("CFIGkeps.KIV", lines);
    const std::string report = home.File("report.png");
    ASSERT_EQ(home.Run({"--keys", "{Wait 2}{Enter}{Wait 3}", "--run-seconds", "8",
                        "--screenshot-at", "1:" + report, "--dump-state", home.File("dump.txt")}),
              0)
        << "the station runs";
    const test::StateDump dump(home.Read("dump.txt"));
    EXPECT_EQ(dump.values.at(v.setting), v.value);
    EXPECT_EQ(dump.values.at("MyCall"), "K1KIV");
    if (gfx::Screen::FontsLoaded()) {
      gfx::IndexedImage image;
      std::string why;
      ASSERT_TRUE(gfx::ReadPng(report, &image, &why)) << why;
      EXPECT_TRUE(ShowsAtTop(
          image, "\\CFIGkeps.KIV is damaged at line " + std::to_string(v.line) + ".", 12));
    }
  }
}

}  // namespace
}  // namespace kivo
