// The SETUP, CONTROLS and WX menus and the FILE listings in the running
// station: what reaches the TNC, and what the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"

namespace kivo {
namespace {

// The station with a TNC whose every line is written to LOGS\TX.TXT.
void RecordTnc(const test::HeadlessHome& home) {
  home.WriteLines("LOGS/QUIET.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Harbour watch"));
}

// The lines of the TNC model's initialisation file that are sent.
std::vector<std::string> InitFileLines(const test::HeadlessHome& home) {
  std::vector<std::string> out;
  for (const std::string& line : test::SplitLines(home.Read("SYSTEM/initTAPR.TNC"))) {
    if (line.empty() || line[0] != '*') out.push_back(line);
  }
  return out;
}

// Each initialisation the TNC got: the lines from its Ctrl-C Ctrl-C Ctrl-C
// up to its "conv".
std::vector<std::vector<std::string>> Initialisations(const std::vector<std::string>& log) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : log) {
    if (line.rfind("\x03\x03\x03", 0) == 0) {
      out.push_back({line.substr(3)});
    } else if (!out.empty() && (out.back().empty() || out.back().back() != "conv")) {
      out.back().push_back(line);
    }
  }
  return out;
}

TEST(SetupMenusOnTheAir, TncInitialisationAndQueriesReachTheTnc) {
  const struct {
    const char* what;
    const char* keys;
    bool secondInit;  // a second initialisation after the start-up's
    bool withFile;    // ... sending the model's file
    const char* unproto;
    const char* sent;  // a line the TNC must get after the initialisations
  } kCases[] = {
      {"SETUP TNC", "{Alt-S}T", true, true, "UN KIVK01 VIA RELAY,WIDE", nullptr},
      {"SETUP MODES altNet", "{Alt-S}MNtest{Enter}", true, false, "UN TEST VIA RELAY,WIDE",
       nullptr},
      {"CONTROLS BANDS HF", "CBH", true, false, "UN KIVK01 VIA RELAY,WIDE", nullptr},
      {"WX Query", "CXWQ", false, false, nullptr, "?WX?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::HeadlessHome home;
    RecordTnc(home);
    ASSERT_EQ(home.Run({"--run-seconds", "30", "--keys", std::string("{Wait 8}") + c.keys}), 0);
    const std::vector<std::string> log = test::SplitLines(home.Read("LOGS/TX.TXT"));
    const auto inits = Initialisations(log);
    ASSERT_EQ(inits.size(), c.secondInit ? 2u : 1u) << home.Read("LOGS/TX.TXT");
    const std::vector<std::string> file = InitFileLines(home);
    auto startsWithFile = [&](const std::vector<std::string>& init) {
      return init.size() > file.size() && std::equal(file.begin(), file.end(), init.begin());
    };
    EXPECT_TRUE(startsWithFile(inits.front())) << "the start-up sends the file";
    if (c.secondInit) {
      EXPECT_EQ(startsWithFile(inits.back()), c.withFile);
      const std::vector<std::string>& last = inits.back();
      const std::size_t un = c.withFile ? file.size() : 0;
      ASSERT_GT(last.size(), un + 2);
      EXPECT_EQ(last[un], c.unproto);
      EXPECT_EQ(last[un + 1], "MYCALL K1KIV");
      EXPECT_EQ(last.back(), "conv");
    }
    if (c.sent) {
      EXPECT_NE(std::find(log.begin(), log.end(), c.sent), log.end());
    }
  }
}

gfx::IndexedImage Picture(const test::HeadlessHome& home, const std::string& name) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
  return image;
}

// True when the text stands at a text row and column (43 rows, the
// station's own) of the picture, as the same text printed on a fresh screen looks.
::testing::AssertionResult Shows(const gfx::IndexedImage& image, int row, int col,
                                 const std::string& text, int colour = 15) {
  gfx::Screen expected;
  expected.SetTextRows(43);
  expected.PrintAt(row, col, text, colour);
  const int h = expected.cellHeight();
  // The outer pixels of a cell may carry a frame: only the inner ones count.
  for (int y = (row - 1) * h + 1; y < row * h - 1; ++y) {
    for (int x = (col - 1) * 8; x < (col - 1 + static_cast<int>(text.size())) * 8; ++x) {
      const uint32_t got =
          image.palette[image.pixels[static_cast<std::size_t>(y * image.width + x)]];
      if (got != expected.Rgb(expected.Point(x, y))) {
        return ::testing::AssertionFailure()
               << "row " << row << " col " << col << " does not show \"" << text << "\" (pixel "
               << x << "," << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// FILE Load lists the backups before it asks which one to read; FILE
// Replay lists the track histories below its help lines.
TEST(FileListings, TheFoldersShowOnTheTextPage) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Listing"));
  for (const char* name : {"BAKS/BK241200.BK", "BAKS/CLUB.BK", "BAKS/FIELDDAY.BK"}) {
    home.Write(name, "c, 42.35 , 71.06 , 64 \r\n");
  }
  for (const char* name : {"HSTS/TK241200.HST", "HSTS/TK251300.HST"}) home.Write(name, "");
  ASSERT_EQ(home.Run({"--run-seconds", "20", "--keys", "{Wait 3}FL{Wait 5}{Enter}{Wait 3}FR",
                      "--screenshot-at", "6:" + home.File("load.png"), "--screenshot",
                      home.File("replay.png")}),
            0);
  const gfx::IndexedImage load = Picture(home, "load.png");
  // Four names to a row from the top, each in twenty columns.
  EXPECT_TRUE(Shows(load, 1, 1, "BK241200.BK         CLUB.BK             FIELDDAY.BK"));
  const gfx::IndexedImage replay = Picture(home, "replay.png");
  EXPECT_TRUE(Shows(replay, 1, 1, "History files are saved when you do a FILES-SAVE"));
  EXPECT_TRUE(Shows(replay, 9, 1, "TK241200.HST    TK251300.HST"));
}

// WX Metric redraws the map at once: its range box reads in kilometres.
TEST(WxMenuOnTheMap, AUnitsChangeRedrawsTheMap) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Units"));
  ASSERT_EQ(home.Run({"--run-seconds", "12", "--keys", "{Wait 6}WM", "--screenshot-at",
                      "5:" + home.File("miles.png"), "--screenshot", home.File("km.png")}),
            0);
  EXPECT_TRUE(Shows(Picture(home, "miles.png"), 1, 2, "Nmile  64"));
  EXPECT_TRUE(Shows(Picture(home, "km.png"), 1, 2, "KiloM 120"));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// SETUP - Gates keeps its choices in SYSTEM/KIVO.INI beside what was there,
// and the next start reads them back (the dump shows the counters' keys).
TEST(SetupGates, ChoicesAreKeptInTheStartSettings) {
  test::HeadlessHome home;
  RecordTnc(home);
  home.WriteLines("SYSTEM/KIVO.INI", {"; this station's start settings", "stations=400"});
  ASSERT_EQ(home.Run({"--run-seconds", "30", "--keys",
                      "{Wait 8}{Alt-S}GD{Wait 1}{Alt-S}GD{Wait 1}{Alt-S}GR{Wait 1}{Alt-S}GH1{Enter}"
                      "{Wait 1}{Alt-S}GAhill{Enter}"}),
            0);
  const std::vector<std::string> ini = test::SplitLines(home.Read("SYSTEM/KIVO.INI"));
  ASSERT_GE(ini.size(), 2u);
  EXPECT_EQ(ini[0], "; this station's start settings");
  EXPECT_EQ(ini[1], "stations=400");
  auto has = [&](const std::string& line) {
    return std::find(ini.begin(), ini.end(), line) != ini.end();
  };
  EXPECT_TRUE(has("digipeat=fillin"));  // off -> on -> fillin
  EXPECT_TRUE(has("igate_rf=on"));
  EXPECT_TRUE(has("igate_hops=1"));
  EXPECT_TRUE(has("digipeat_alias=HILL"));
  EXPECT_TRUE(has("digipeat_max=2"));
}

}  // namespace
}  // namespace kivo
