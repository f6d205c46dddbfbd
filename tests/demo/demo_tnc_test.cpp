#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/tables.h"
#include "gfx/png.h"
#include "platform/headless/fake_clock.h"
#include "platform/sim/sim_tnc.h"
#include "station/launcher.h"
#include "support/golden.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// For lines expected to be good. A rejected line fails the test with the parser's reason but does
// not stop it, so the caller still gets a scenario back.
sim::Scenario Parse(const std::vector<std::string>& lines) {
  sim::Scenario sc;
  std::string why;
  EXPECT_TRUE(sim::ParseScenario(lines, sc, why)) << why;
  return sc;
}

// The clock moves a quarter second before each Pump, so 1 second is four pumps and anything
// falling due is collected at the next step. 0.25 is exact in binary, so the sum does not drift
// and the number of steps is certain.
std::string PumpFor(SerialBackend& tnc, FakeClock& clock, double seconds) {
  std::string in;
  for (double t = 0; t < seconds; t += 0.25) {
    clock.Advance(0.25);
    tnc.Pump(in);
  }
  return in;
}

TEST(DemoTnc, TakesTheStationsCommandsAndEchoesWhatItSendsDigipeated) {
  FakeClock clock;
  auto tnc = MakeSimTnc(clock, Parse({"DIGI K3DIGI", "ECHO 2"}));
  std::string in;
  tnc->Pump(in);
  EXPECT_EQ(in, "\rcmd:");
  // What the station's initialisation sends, byte for byte.
  tnc->Write("\x03\x03\x03");
  // Echo is still on while this line arrives, so the reply begins with the command itself; later
  // commands come back as answers alone.
  tnc->Write("ECHO OFF\r");
  tnc->Write("UN KIVK01 VIA RELAY,WIDE\r");
  tnc->Write("MYCALL N0CALL\r");
  tnc->Write("MYA RELAY\r");
  tnc->Write("UN\r");
  tnc->Write("conv\r");
  in.clear();
  tnc->Pump(in);
  // A changed setting answers with its old value and a prompt, MYA with a prompt alone, UN without
  // arguments shows the path in force, and conv leaves a bare CR with no prompt.
  EXPECT_EQ(in,
            "ECHO OFF\r\rwas ON\rcmd:\rwas CQ\rcmd:\rwas NOCALL\rcmd:\rcmd:\rUNPROTO KIVK01 VIA "
            "RELAY,WIDE\rcmd:\r");
  tnc->Write("!3854.00N/07702.00W#Test\r");
  // ECHO 2 holds the digipeated copy back for two seconds: nothing in the first second, then the
  // line within the next two. K3DIGI* takes the place of RELAY, and WIDE stays unused.
  EXPECT_EQ(PumpFor(*tnc, clock, 1), "");
  EXPECT_EQ(PumpFor(*tnc, clock, 2), "N0CALL>KIVK01,K3DIGI*,WIDE:!3854.00N/07702.00W#Test\r");
  // A WIDEn-N path loses a hop; Ctrl-C goes back to command mode.
  tnc->Write("\x03UN APRS VIA WIDE2-2\rK\r>status\r");
  const std::string out = PumpFor(*tnc, clock, 3);
  EXPECT_NE(out.find("N0CALL>APRS,K3DIGI*,WIDE2-1:>status\r"), std::string::npos) << out;
}

TEST(DemoTnc, ScenarioLinesAreDecodableForms) {
  FakeClock clock;
  auto tnc = MakeSimTnc(
      clock, Parse({"CENTER 38.90N 77.03W", "ROUTE R 0,0 10,0", "STATION N3DEMO-9 ROUTE R 36",
                    "EVERY 60 1 APRS:!{LAT}/{LON}>{CSE}/{SPD}", "STATION W3X AT 0 0",
                    "EVERY 60 2 {MICEDEST}:`{MICE}>/", "ONCE 3 APRS:({COMP/-}"}));
  tnc->Write("\x03K\r");
  // 62 seconds take in the reports at 1 s and 61 s. 36 mph is 0.01 mile a second, so the first is
  // already slightly east of 77.03 W (7701.80W) at 7701.79W, and the speed goes out as 31 knots.
  const std::string out = PumpFor(*tnc, clock, 62);
  // Echo is still on: the TNC shows the K typed to it.
  EXPECT_EQ(out.rfind("\rcmd:K\r\rN3DEMO-9>APRS:!3854.00N/07701.79W>090/031\r", 0), 0u) << out;
  // A minute on, 0.6 mile further east.
  EXPECT_NE(out.find("N3DEMO-9>APRS:!3854.00N/07701.12W>090/031\r"), std::string::npos) << out;
  // The Mic-E destination carries latitude 3854.00: S, X, T and P are the digits 3, 8, 4 and 0
  // with a flag set, while 5 and 0 are plain digits.
  EXPECT_NE(out.find("W3X>SX5T0P:`"), std::string::npos) << out;
  EXPECT_NE(out.find("W3X>APRS:("), std::string::npos) << out;
}

TEST(DemoTnc, BadScenarioLinesAreNamed) {
  const struct {
    const char* line;
    const char* why;
  } kCases[] = {
      {"CENTER 95N 10W", "line 1: CENTER"},
      {"EVERY 60 0 APRS:x", "line 1: EVERY before any STATION"},
      {"STATION N3X ROUTE NOWHERE 30", "line 1: no route NOWHERE"},
      {"FLY AWAY", "line 1: unknown word FLY"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    sim::Scenario sc;
    std::string why;
    EXPECT_FALSE(sim::ParseScenario({c.line}, sc, why));
    // The reason has to begin with the expected text; what follows it is not compared.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

TEST(DemoTnc, BlankIsAnyWhiteSpace) {
  // A blank line ending CR CR LF leaves a lone CR after the line split.
  sim::Scenario sc = Parse({"\r", "\v", "\f", " \t\v\f\r", "STATION W3X AT 0 0", "\r"});
  // The five blank entries add nothing. A wrong count stops the test here, before stations[0] is
  // read.
  ASSERT_EQ(sc.stations.size(), 1u);
  EXPECT_EQ(sc.stations[0].call, "W3X");
}

// The first three rows, whose values are too large, come out as typed. The others are brought into
// range: a width of 99999999999 gives 8 characters, sign included, a width of -5 gives one digit,
// and a period of nan leaves the plain 20.
TEST(DemoTnc, PlaceholderNumbersOutOfRangeAreLeftAsWritten) {
  const struct {
    const char* field;
    const char* sent;
  } kCases[] = {
      {"{WAVE 4E44}", "{WAVE 4E44}"},
      {"{WAVE 0 -9.3e18}", "{WAVE 0 -9.3e18}"},
      {"{WAVE 1e308 1e308}", "{WAVE 1e308 1e308}"},
      {"{WAVE -42 0 60 99999999999}", "-0000042"},
      {"{WAVE 7 0 1e-300 2}", "07"},
      {"{WAVE 20 5 nan}", "020"},
      {"{SEQ 99999999999}", "00000000"},
      {"{SEQ -5}", "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    FakeClock clock;
    auto tnc = MakeSimTnc(clock, Parse({"STATION N3H AT 0 0", std::string("ONCE 1 A:") + c.field}));
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the E and C of ECHO would become part of \x03.
    tnc->Write(
        "\x03"
        "ECHO OFF\rK\r");
    const std::string out = PumpFor(*tnc, clock, 2);
    EXPECT_NE(out.find(std::string("N3H>A:") + c.sent + "\r"), std::string::npos) << out;
  }
}

TEST(DemoTnc, TheShippedScenarioReads) {
  const char* src = std::getenv("KIVO_SOURCE_DIR");
  // Without the variable, the tree is looked for one level above the working directory.
  std::ifstream in(std::string(src ? src : "..") + "/data/SYSTEM/DEMO.SIM");
  if (!in) GTEST_SKIP() << "no source tree";
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const sim::Scenario sc = Parse(lines);
  EXPECT_GE(sc.stations.size(), 20u);
}

// The README's first run: Enter through the set-up, SAVE, transmit on, find
// the demo and zoom in, send N3CHAT a message, 20 minutes of traffic.
Options FirstRun(const std::string& dir, double seconds, const std::string& more = "") {
  const std::string e = "{Enter}";
  std::string keys = "{Wait 1}";
  for (int i = 0; i < 15; ++i) keys += e;  // the text, the questions, no position yet
  keys += "{Wait 3}{Alt-S}S{Enter}{Wait 3}CX{Wait 30}OFK3DIGI{Enter}{Wait 3}";
  keys += "{Ctrl-PgDn}{Wait 3}{Ctrl-PgDn}{Wait 200}";
  keys += "SN3CHAT{Enter}Hello from the demo{Enter}" + more;
  Options o;
  o.headless = true;
  o.home = dir + "/home";
  o.keys = keys;
  o.runSeconds = seconds;
  o.dumpState = dir + "/dump.txt";
  o.screenshot = dir + "/demo-first-run.png";
  return o;
}

// Takes the lines with exactly one tab as name and value, such as MapRange, tab, 16. Table rows
// like TrackHistory have more tabs and are left out. A name that occurs twice keeps its last
// value.
std::map<std::string, std::string> Settings(const std::string& dump) {
  std::map<std::string, std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    const size_t tab = l.find('\t');
    if (tab != std::string::npos && l.find('\t', tab + 1) == std::string::npos)
      out[l.substr(0, tab)] = l.substr(tab + 1);
  }
  return out;
}

// Binary mode keeps the bytes as they are, which the PNG comparison needs. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DemoFirstRun, TwentyMinutesOfLiveTrafficAndAnAcknowledgedExchange) {
  test::TempDir dir;
  Options o = FirstRun(dir.path(), 1200);
  ASSERT_EQ(RunHeadless(o), 0);
  const std::string dump = ReadFile(o.dumpState);
  auto s = Settings(dump);
  EXPECT_EQ(s["XmtEnabled"], "-1");
  EXPECT_EQ(s["MapRange"], "16");
  // Moving stations, the weather station, both sides of the message exchange.
  EXPECT_NE(dump.find("N3DEMO-9  !"), std::string::npos);
  EXPECT_NE(dump.find("W3WX      @"), std::string::npos);
  EXPECT_NE(dump.find("To N3CHAT   *Hello from the demo{"), std::string::npos)
      << "our message acknowledged, its text kept";
  EXPECT_NE(dump.find("N3CHAT   :Copied your message, thanks. 73!"), std::string::npos);
  int tracked = 0;
  std::istringstream lines(dump);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("TrackHistory\t", 0) == 0 && l.find("\tN3DEMO-9 ") != std::string::npos) ++tracked;
  }
  EXPECT_GE(tracked, 1) << "a moving station leaves a track";
  gfx::IndexedImage image;
  std::string why;
  ASSERT_TRUE(gfx::ReadPng(o.screenshot, &image, &why)) << why;
}

// After the twenty minutes: the map redrawn with Home, the positions page and
// the messages page, as the README's first run shows them.
TEST(DemoFirstRun, PicturesOfTheMapThePositionsAndTheMessages) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::TempDir dir;
  // The script's waits come to 243 + 930 = 1173 seconds before the first Esc here. The picture
  // times below and the 1245 second run depend on that, so change them together.
  Options o =
      FirstRun(dir.path(), 1245, "{Wait 930}{Esc}{Wait 3}{Home}{Wait 15}P{Wait 15}{Esc}{Wait 3}R");
  const char* kShots[][2] = {{"1195", "map"}, {"1205", "positions"}, {"1240", "messages"}};
  for (const auto& [at, name] : kShots) {
    o.screenshotsAt.push_back({std::stod(at), dir.path() + "/" + name + ".png"});
  }
  ASSERT_EQ(RunHeadless(o), 0);
  for (const auto& [at, name] : kShots) {
    SCOPED_TRACE(name);
    gfx::IndexedImage image;
    std::string why;
    ASSERT_TRUE(gfx::ReadPng(dir.path() + "/" + name + ".png", &image, &why)) << why;
    EXPECT_TRUE(test::MatchesGolden(image, std::string("demo/first-run-") + name));
  }
}

struct TextBox {
  int row = 0, col = 0, len = 0;
  std::string what;
  bool Covers(const TextBox& o) const {
    return row == o.row && col < o.col + o.len && o.col < col + len;
  }
};

// The dump's rows of a table of "ROW COL LEN [NAME]" boxes.
std::vector<TextBox> Boxes(const std::string& dump, const std::string& table) {
  std::vector<TextBox> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(table + "\t", 0) != 0) continue;
    std::istringstream fields(l.substr(l.find('\t', table.size() + 1) + 1));
    TextBox b;
    fields >> b.row >> b.col >> b.len;
    std::getline(fields, b.what);
    b.what = table + b.what;
    out.push_back(b);
  }
  return out;
}

// Ten minutes into the demo, redrawn at 16 and at 128 miles: no station
// label covers another or a place name, and the pictures read cleanly.
TEST(DemoLabels, NoLabelCoversAnotherOrAPlaceName) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  const struct {
    const char* zoom;
    const char* golden;
  } kViews[] = {{"", "demo/labels-16"}, {"{PgUp}{Wait 2}{PgUp}{Wait 2}{PgUp}", "demo/labels-128"}};
  for (const auto& v : kViews) {
    SCOPED_TRACE(v.golden);
    test::TempDir dir;
    Options o = FirstRun(dir.path(), 620, std::string("{Wait 350}{Home}{Wait 5}") + v.zoom);
    ASSERT_EQ(RunHeadless(o), 0);
    const std::string dump = ReadFile(o.dumpState);
    const std::vector<TextBox> labels = Boxes(dump, "MapLabels");
    std::vector<TextBox> texts = Boxes(dump, "MapPlaceNames");
    EXPECT_GE(labels.size(), 5u);
    EXPECT_GE(texts.size(), 5u);
    texts.insert(texts.end(), labels.begin(), labels.end());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (const TextBox& other : texts) {
        if (&other == &texts[texts.size() - labels.size() + i]) continue;
        EXPECT_FALSE(labels[i].Covers(other)) << labels[i].what << " over " << other.what;
      }
    }
    gfx::IndexedImage image;
    std::string why;
    ASSERT_TRUE(gfx::ReadPng(o.screenshot, &image, &why)) << why;
    EXPECT_TRUE(test::MatchesGolden(image, v.golden));
  }
}

// Each run has its own directory, so a wall-clock time, a random seed or a path that got into the
// dump or the picture would make the two differ.
TEST(DemoFirstRun, TheSameRunTwiceGivesTheSameDump) {
  test::TempDir a, b;
  Options oa = FirstRun(a.path(), 900), ob = FirstRun(b.path(), 900);
  ASSERT_EQ(RunHeadless(oa), 0);
  ASSERT_EQ(RunHeadless(ob), 0);
  EXPECT_EQ(ReadFile(oa.dumpState), ReadFile(ob.dumpState));
  EXPECT_EQ(ReadFile(oa.screenshot), ReadFile(ob.screenshot));
}

TEST(DemoFirstRun, ADayKeepsEveryTableWithinItsCapacity) {
  test::TempDir dir;
  Options o = FirstRun(dir.path(), 86400);
  ASSERT_EQ(RunHeadless(o), 0);
  const std::string dump = ReadFile(o.dumpState);
  auto s = Settings(dump);
  const struct {
    const char* count;
    int capacity;
  } kTables[] = {{"StationCount", kDefaultStationCapacity}, {"StatusCount", kStatusCapacity},
                 {"TrafficCount", kTrafficRows - 1},        {"TrackCount", kTrackRows},
                 {"IncomingCount", kMessageRows},           {"OutgoingCount", kMessageRows}};
  for (const auto& t : kTables) {
    SCOPED_TRACE(t.count);
    // Checked first because indexing the map with a missing name would insert an empty string, on
    // which stoi throws.
    ASSERT_TRUE(s.count(t.count));
    EXPECT_LE(std::stoi(s[t.count]), t.capacity);
  }
}

}  // namespace
}  // namespace kivo
