#include "platform/options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/errors.h"
#include "support/test_station.h"

namespace kivo {
namespace {

TEST(Options, PlatformOptionsAndStationSwitches) {
  test::TempDir dir;
  std::ofstream(dir.path() + "/keys.txt") << "M{Enter}\n{Wait 2}{Alt-X}\n";
  Options o;
  std::string why;
  // The two spellings are mixed on purpose, and the slash switches stand between options and at
  // the end, to show that neither disturbs the parsing of its neighbours.
  ASSERT_EQ(ParseOptions({"--home",
                          "/tmp/h",
                          "--headless",
                          "/ABC",
                          "--keys=@" + dir.path() + "/keys.txt",
                          "--clock",
                          "2026-03-04T05:06:07",
                          "--run-seconds",
                          "2.5",
                          "--screenshot",
                          "a.png",
                          "--screenshot-at",
                          "1:b.png",
                          "--screenshot-at=2.5:c.png",
                          "--dump-state",
                          "d.txt",
                          "--scale",
                          "3",
                          "--realtime",
                          "/B"},
                         o, why),
            0)
      << why;
  EXPECT_EQ(o.home, "/tmp/h");
  EXPECT_TRUE(o.headless);
  // The line breaks of the keys file are gone from the result: they only lay out the script, and
  // an Enter key has to be written as {Enter}.
  EXPECT_EQ(o.keys, "M{Enter}{Wait 2}{Alt-X}");
  EXPECT_EQ(o.clock, "2026-03-04T05:06:07");
  EXPECT_DOUBLE_EQ(o.runSeconds, 2.5);
  EXPECT_EQ(o.screenshot, "a.png");
  ASSERT_EQ(o.screenshotsAt.size(), 2u);
  EXPECT_EQ(o.screenshotsAt[1].path, "c.png");
  EXPECT_DOUBLE_EQ(o.screenshotsAt[1].seconds, 2.5);
  EXPECT_EQ(o.dumpState, "d.txt");
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.realtime);
  EXPECT_EQ(o.stationArgs, (std::vector<std::string>{"/ABC", "/B"}));
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
  // Besides unknown words and bad values, these cover a value that is absent because the next word
  // starts with a dash, a value given to a plain flag, an export without its file or with an
  // unknown format, two track files for one export, and a track file with no export at all.
  const std::vector<std::vector<std::string>> kCases = {
      {"--bogus"},
      {"--home"},
      {"--run-seconds", "soon"},
      {"--clock", "noon"},
      {"--keys", "{Nope}"},
      {"--keys", "@/no/such/keys/file"},
      {"--scale", "0"},
      {"--screenshot-at", "x.png"},
      {"--headless=yes"},
      {"stray"},
      {"--export", "gpx"},
      {"--export", "csv", "out.csv"},
      {"--export", "kml", "--home", "h"},
      {"HSTS/TK211633.HST"},
      {"--export", "gpx", "o.gpx", "A.HST", "B.BK"},
      {"--home", "--headless"},
      {"--dump-state", "--screenshot", "a.png"},
      {"--clock", "-h"},
      {"-x"},
  };
  for (const auto& args : kCases) {
    SCOPED_TRACE(args[0]);
    // Fresh for each case, so nothing a refused line has already set can reach the next one.
    Options o;
    std::string why;
    EXPECT_EQ(ParseOptions(args, o, why), err::kSyntax);
    EXPECT_FALSE(why.empty());
  }
}

TEST(Options, ExportTakesAFormatAFileAndOneTrackFile) {
  Options o;
  std::string why;
  // The track file stands before --export here and after it further down, so its place does not
  // matter. The two words after --export are always the format and the output file.
  ASSERT_EQ(ParseOptions({"hsts/tk211633.hst", "--export", "kml", "out.kml", "--clock",
                          "2026-03-04T05:06:07"},
                         o, why),
            0)
      << why;
  EXPECT_EQ(o.exportFormat, "kml");
  EXPECT_EQ(o.exportFile, "out.kml");
  EXPECT_EQ(o.exportSource, "hsts/tk211633.hst");
  EXPECT_TRUE(o.clockGiven);
  Options plain;
  ASSERT_EQ(ParseOptions({"--export=gpx", "t.gpx"}, plain, why), 0) << why;
  EXPECT_EQ(plain.exportFile, "t.gpx");
  EXPECT_TRUE(plain.exportSource.empty());
  // clockGiven records whether --clock was on the line, which the caller could not learn from the
  // other fields checked here.
  EXPECT_FALSE(plain.clockGiven);
  Options absolute;
  // Both words start with a slash, yet the path to a .BK file becomes the export source and /B
  // stays a station switch.
  ASSERT_EQ(ParseOptions({"--export", "gpx", "t.gpx", "/var/tmp/OLD.BK", "/B"}, absolute, why), 0);
  EXPECT_EQ(absolute.exportSource, "/var/tmp/OLD.BK");
  EXPECT_EQ(absolute.stationArgs, std::vector<std::string>{"/B"});
}

TEST(Options, ShortHelpIsTheLongOne) {
  Options o;
  std::string why;
  ASSERT_EQ(ParseOptions({"-h"}, o, why), 0) << why;
  EXPECT_TRUE(o.help);
}

TEST(Options, AValueMayStartWithADashWhenGivenWithEquals) {
  Options o;
  std::string why;
  // Joined by the equals sign, "--odd" is taken as it stands. As a word of its own it would be
  // refused, as "--home" followed by "--headless" is above.
  ASSERT_EQ(ParseOptions({"--home=--odd", "--headless"}, o, why), 0) << why;
  EXPECT_EQ(o.home, "--odd");
  EXPECT_TRUE(o.headless);
}

TEST(Options, ImportOsmTakesAnExtractAndAnOptionalName) {
  const struct {
    std::vector<std::string> args;
    std::string extract, name;
  } kCases[] = {
      {{"--import-osm", "ga.osm.pbf", "GEORGIA"}, "ga.osm.pbf", "GEORGIA"},
      {{"--import-osm", "ga.osm.pbf", "--home", "h"}, "ga.osm.pbf", ""},
      {{"--import-osm=ga.osm", "/B"}, "ga.osm", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[1]);
    Options o;
    std::string why;
    ASSERT_EQ(ParseOptions(c.args, o, why), 0) << why;
    EXPECT_EQ(o.importOsm, c.extract);
    EXPECT_EQ(o.importName, c.name);
  }
  Options o;
  std::string why;
  EXPECT_EQ(ParseOptions({"--import-osm"}, o, why), err::kSyntax);
  EXPECT_NE(HelpText().find("--import-osm"), std::string::npos);
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = HelpText();
  // The list is kept by hand: a new option is checked against the help text only once it is added
  // here.
  for (const char* opt : {"--home", "--headless", "--keys", "--clock", "--run-seconds",
                          "--screenshot", "--screenshot-at", "--dump-state", "--scale",
                          "--realtime", "--export", "--help", "-h", "/B"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(opt), std::string::npos);
  }
}

}  // namespace
}  // namespace kivo
