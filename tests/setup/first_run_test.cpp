#include "setup/first_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "setup/config_file.h"
#include "support/golden.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// One scripted run and the settings it must leave. Flags use -1 for on and 0 for off, as the
// settings do. In a conflict row telnetPortName still holds the chosen port while telnetPresent is
// 0.
struct Answers {
  const char* what;
  const char* keys;
  // Nine characters, padded with blanks or cut: "VERYLONGCALL" becomes "VERYLONGC", and the
  // two-character "ab" ends as NOCALL.
  const char* myCall;
  const char* tncPortName;
  int tncPresent;
  const char* telnetPortName;
  int telnetPresent;
  float timeZone;
  const char* digiPath;
  int hfBand;
  bool conflict;
  int refused = 0;  // answers refused with a beep and asked again
};

// The own position question, answered with Enter on both halves.
constexpr const char* kLaterPosition = "{Enter}{Enter}";

// Keys, in order: call{Enter}, TNC port key, [baud{Enter}, band key, model key,
// dual key], clock key, zone{Enter}, telnet port key, [telnet baud{Enter}].
const Answers kCases[] = {
    {"two-character call", "ab{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}",
     "NOCALL   ", "COM1:", -1, "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"TNC 1, telnet 3 conflict", "n0call{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}-8{Enter}3",
     "N0CALL   ", "COM1:", -1, "COM3:", 0, -8, " VIA WIDE1-1,WIDE2-1", 0, true},
    {"TNC 1, telnet 2", "n0call-9{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2{Enter}",
     "N0CALL-9 ", "COM1:", -1, "COM2:", -1, 0, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"same port twice", "W1AW{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2", "W1AW     ",
     "COM2:", -1, "COM2:", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, true},
    {"TNC 4, telnet 2 share a line", "W1AW{Enter}4{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}2",
     "W1AW     ", "COM4:", -1, "COM2:", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, true},
    {"no TNC, telnet 2", "K1ABC{Enter}N{Enter}{Enter}2{Enter}", "K1ABC    ", "NONE", 0, "COM2:", -1,
     0, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"HF band empties the path", "k1abc{Enter}1{Enter}H{Enter}{Enter}{Enter}{Enter}{Enter}",
     "K1ABC    ", "COM1:", -1, "NONE", 0, 0, "", -1, false},
    {"zone 12 is taken", "K1ABC{Enter}N{Enter}12{Enter}{Enter}", "K1ABC    ", "NONE", 0, "NONE", 0,
     12, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"zone -12 is taken", "K1ABC{Enter}N{Enter}-12{Enter}{Enter}", "K1ABC    ", "NONE", 0, "NONE",
     0, -12, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"zone 14 is taken", "K1ABC{Enter}N{Enter}14{Enter}{Enter}", "K1ABC    ", "NONE", 0, "NONE", 0,
     14, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"zone 11.5 is taken", "K1ABC{Enter}N{Enter}11.5{Enter}{Enter}", "K1ABC    ", "NONE", 0, "NONE",
     0, 11.5f, " VIA WIDE1-1,WIDE2-1", 0, false},
    {"zone 15 is refused, Enter keeps the system's 0",
     "K1ABC{Enter}N{Enter}15{Enter}{Enter}{Enter}", "K1ABC    ", "NONE", 0, "NONE", 0, 0,
     " VIA WIDE1-1,WIDE2-1", 0, false, 1},
    {"zone -13 is refused, then -6", "K1ABC{Enter}N{Enter}-13{Enter}-6{Enter}{Enter}", "K1ABC    ",
     "NONE", 0, "NONE", 0, -6, " VIA WIDE1-1,WIDE2-1", 0, false, 1},
    {"zone text is refused", "K1ABC{Enter}N{Enter}EST{Enter}12abc{Enter}{Enter}{Enter}",
     "K1ABC    ", "NONE", 0, "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 2},
    {"long call is refused, then taken", "VERYLONGCALL{Enter}K1ABC-15{Enter}N{Enter}{Enter}{Enter}",
     "K1ABC-15 ", "NONE", 0, "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 1},
    {"a blank, a big SSID and no letters are refused",
     "k1abc 9{Enter}K1ABC-99{Enter}!!@@##{Enter}ABCDEF{Enter}w1aw-7{Enter}N{Enter}{Enter}{Enter}",
     "W1AW-7   ", "NONE", 0, "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 4},
    {"TNC port 7 is refused, then 2", "K1ABC{Enter}72{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}N",
     "K1ABC    ", "COM2:", -1, "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 1},
    {"TNC port X is refused, then none", "K1ABC{Enter}XN{Enter}{Enter}N", "K1ABC    ", "NONE", 0,
     "NONE", 0, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 1},
    {"telnet port 7 is refused, then 2", "K1ABC{Enter}N{Enter}{Enter}72{Enter}", "K1ABC    ",
     "NONE", 0, "COM2:", -1, 0, " VIA WIDE1-1,WIDE2-1", 0, false, 1},
};

TEST(StationSetup, AnswersFillTheSettings) {
  for (const Answers& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TestStation t;
    ConfigDefaults(t.state, t.platform, {});
    t.state.settings.xmtEnabled = -1;
    ASSERT_TRUE(t.keys.Type(std::string(c.keys) + kLaterPosition));
    StationSetup(t.state, t.platform);
    const Settings& s = t.state.settings;
    EXPECT_EQ(s.myCall, c.myCall);
    EXPECT_EQ(s.tncPortName, c.tncPortName);
    EXPECT_EQ(s.tncPresent, c.tncPresent);
    EXPECT_EQ(s.telnetPortName, c.telnetPortName);
    EXPECT_EQ(s.telnetPresent, c.telnetPresent);
    EXPECT_EQ(s.timeZone, c.timeZone);
    EXPECT_EQ(s.digiPath, c.digiPath);
    EXPECT_EQ(s.hfBand, c.hfBand);
    EXPECT_EQ(s.homePath, " VIA WIDE1-1,WIDE2-1");  // the TNC's home path is today's too
    if (c.tncPresent == 0) {
      EXPECT_EQ(s.xmtEnabled, 0);
    }
    // A conflict or a COM3/4 warning beeps twice and pauses 8 seconds.
    // (the two seconds between them are a rest in the speaker's queue)
    const auto& all = t.speaker.tones();
    std::vector<ToneRecord> tones;
    std::copy_if(all.begin(), all.end(), std::back_inserter(tones),
                 [](const ToneRecord& r) { return r.frequencyHz > 0; });
    const std::size_t warned = (c.conflict || std::string(c.tncPortName) == "COM4:") ? 2u : 0u;
    EXPECT_EQ(tones.size(), warned + static_cast<std::size_t>(c.refused));

    const Record80& own = t.state.tables.stationRecord[0];
    EXPECT_EQ(own.Get(1, 11), std::string(c.myCall) + " @");
    EXPECT_EQ(own.Get(12, 7), t.state.tables.zuluStamp);
    EXPECT_EQ(own.Trimmed().substr(18), "0000.00N/00000.00WIKIVO station");  // no feed: no I-gate
    EXPECT_EQ(t.state.tables.statusTable[0].Trimmed(), std::string(c.myCall) + " " +
                                                           t.state.tables.localStamp + " >" +
                                                           t.state.tables.zuluStamp + " Startup.");
    EXPECT_EQ(s.mapRange, 8192);
    EXPECT_EQ(s.centerLat, 0);
    EXPECT_EQ(t.state.screen.currentPage, "MAP");
    EXPECT_TRUE(t.state.setup.setupJustRan);
  }
}

// The first start asks for the own position with the checks of I M P: a
// refused answer is said and asked again, Enter on both halves leaves it.
TEST(StationSetup, AsksForTheOwnPosition) {
  const struct {
    const char* what;
    const char* keys;
    const char* position;
    double lat, lon;  // west positive
  } kPositions[] = {
      {"degrees and minutes", "3857.00N{Enter}07629.00W{Enter}", "3857.00N/07629.00W", 38.95,
       76.48333},
      {"decimal degrees", "42.35{Enter}-71.06{Enter}", "4221.00N/07103.60W", 42.35, 71.06},
      {"a refused latitude asked again", "95{Enter}42.35{Enter}-71.06{Enter}", "4221.00N/07103.60W",
       42.35, 71.06},
      {"left for later", "{Enter}{Enter}", "0000.00N/00000.00W", 0, 0},
  };
  for (const auto& c : kPositions) {
    SCOPED_TRACE(c.what);
    test::TestStation t;
    ConfigDefaults(t.state, t.platform, {});
    ASSERT_TRUE(t.keys.Type(std::string("K1ABC{Enter}N{Enter}{Enter}{Enter}") + c.keys));
    StationSetup(t.state, t.platform);
    EXPECT_EQ(t.state.tables.stationRecord[0].Get(rec::kLat.col, 18), c.position);
    EXPECT_NEAR(t.state.tables.ownLat, c.lat, 1e-4);
    EXPECT_NEAR(t.state.tables.ownLon, c.lon, 1e-4);
    EXPECT_FALSE(t.keys.Poll().has_value()) << "every answer was read";
  }
}

// The clock question defaults to what the machine knows: Zulu on a UTC
// machine, local time and its zone anywhere else; a typed answer still wins.
TEST(StationSetup, ClockDefaultsFollowTheSystemZone) {
  const struct {
    const char* what;
    int utcOffset;
    const char* keys;
    int clockIsZulu;
    float timeZone;
  } kZones[] = {
      {"UTC machine", 0, "K1ABC{Enter}N{Enter}{Enter}{Enter}", -1, 0},
      {"UTC machine, local answered", 0, "K1ABC{Enter}NL-6{Enter}{Enter}", 0, -6},
      {"Eastern machine", -5 * 3600, "K1ABC{Enter}N{Enter}{Enter}{Enter}", 0, -5},
      {"India machine", 5 * 3600 + 1800, "K1ABC{Enter}N{Enter}{Enter}{Enter}", 0, 5.5f},
      {"Eastern machine, Zulu answered", -5 * 3600, "K1ABC{Enter}NZ{Enter}{Enter}", -1, -5},
  };
  for (const auto& z : kZones) {
    SCOPED_TRACE(z.what);
    test::TestStation t;
    t.clock.SetUtcOffset(z.utcOffset);
    ConfigDefaults(t.state, t.platform, {});
    ASSERT_TRUE(t.keys.Type(std::string(z.keys) + kLaterPosition));
    StationSetup(t.state, t.platform);
    EXPECT_EQ(t.state.settings.clockIsZulu, z.clockIsZulu);
    EXPECT_FLOAT_EQ(t.state.settings.timeZone, z.timeZone);
  }
}

TEST(StationSetup, BaudRatesAPortCannotRunAtAreRefused) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  ASSERT_TRUE(
      t.keys.Type("K1ABC{Enter}1"
                  "11234{Enter}9600x{Enter}abc{Enter} 9600 {Enter}"  // three refused
                  "{Enter}{Enter}{Enter}{Enter}-5{Enter}2"
                  "2300000{Enter}19200{Enter}{Enter}{Enter}"));  // one refused
  StationSetup(t.state, t.platform);
  EXPECT_EQ(t.state.settings.tncBaud, "9600");
  EXPECT_EQ(t.state.settings.telnetPortName, "COM2:");
  EXPECT_EQ(t.state.settings.telnetBaud, "19200");
  EXPECT_EQ(t.state.settings.timeZone, -5);
  EXPECT_EQ(t.speaker.tones().size(), 4u);
}

TEST(StationSetup, ConflictIsShownAndTheTelnetSpeedIsAskedOnlyWithout) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  ASSERT_TRUE(
      t.keys.Type("N0CALL{Enter}1{Enter}{Enter}{Enter}{Enter}Z{Enter}2"
                  "19200{Enter}{Enter}{Enter}"));
  StationSetup(t.state, t.platform);
  EXPECT_EQ(t.state.settings.telnetBaud, "19200");
  EXPECT_EQ(t.state.settings.clockIsZulu, -1);
  EXPECT_EQ(t.state.settings.tncType, 0);
}

// The cleared screen ends with the cursor position, before the map is drawn.
TEST(StationSetup, EndsShowingTheCursorPosition) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  ASSERT_TRUE(t.keys.Type("K1ABC{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}"));
  StationSetup(t.state, t.platform);
  gfx::Screen expected;
  expected.SetTextRows(t.state.screen.textRows);
  expected.PrintAt(2, 3, "0000.00N", 15);
  expected.PrintAt(3, 2, "00000.00W", 15);
  const int h = expected.cellHeight();
  for (int y = h; y < 3 * h; ++y) {
    for (int x = 8; x < 11 * 8; ++x) {
      ASSERT_EQ(t.screen.Point(x, y), expected.Point(x, y)) << x << "," << y;
    }
  }
}

TEST(StationSetup, ModelAndDualPortAnswers) {
  const struct {
    const char* model;
    const char* dual;
    int tncType, dualPortType;
  } kModels[] = {{"A", "A", -1, 2}, {"K", "K", 3, 1}, {"D", "N", 9, 0}, {"P", "X", 0, 0}};
  for (const auto& m : kModels) {
    SCOPED_TRACE(m.model);
    test::TestStation t;
    ConfigDefaults(t.state, t.platform, {});
    ASSERT_TRUE(t.keys.Type(std::string("N0CALL{Enter}3") + "1200{Enter}V" + m.model + m.dual +
                            "{Enter}{Enter}{Enter}{Enter}{Enter}"));
    StationSetup(t.state, t.platform);
    EXPECT_EQ(t.state.settings.tncType, m.tncType);
    EXPECT_EQ(t.state.settings.dualPortType, m.dualPortType);
    EXPECT_EQ(t.state.settings.tncBaud, "1200");
    EXPECT_EQ(t.state.settings.tncPortName, "COM3:");
  }
}

TEST(StationSetup, SavedSetupStartsTheNextRunWithoutQuestions) {
  test::TestStation first;
  EXPECT_FALSE(LoadConfigAtStartup(first.state, first.platform, {}));
  ASSERT_TRUE(
      first.keys.Type("W1XYZ-7{Enter}1{Enter}{Enter}K{Enter}{Enter}-6{Enter}2{Enter}"
                      "4221.00N{Enter}07103.60W{Enter}"));
  StationSetup(first.state, first.platform);
  ASSERT_TRUE(first.keys.Type("{Enter}"));  // the extension prompt: KIV
  SaveConfig(first.state, first.platform);

  test::TestStation second(first.home());
  ASSERT_TRUE(LoadConfigAtStartup(second.state, second.platform, {}));
  EXPECT_FALSE(second.state.setup.setupJustRan);
  const Settings& s = second.state.settings;
  EXPECT_EQ(s.myCall, "W1XYZ-7  ");
  EXPECT_EQ(s.tncPortName, "COM1:");
  EXPECT_EQ(s.tncType, 3);
  EXPECT_EQ(s.timeZone, -6);
  EXPECT_EQ(s.telnetPresent, -1);
  EXPECT_EQ(s.telnetPortName, "COM2:");
  EXPECT_EQ(s.mapRange, 8192);
  EXPECT_EQ(second.state.tables.statusTable[0].Get(27, 8), "Startup.");
  EXPECT_EQ(second.state.tables.stationRecord[0].Get(rec::kLat.col, 18), "4221.00N/07103.60W");
}

TEST(FirstRunText, DirectivesDrawAndWait) {
  test::TestStation t;
  t.state.screen.textRows = 25;
  // A line starting with + is a directive: +3 and +6 draw, +2 waits for Enter, and the unknown +9
  // must neither draw nor stop the text.
  const std::vector<std::string> lines = {"Line one", "+3", "+6", "+9 ignored", "+2", "after"};
  ASSERT_TRUE(t.keys.Type("x{Enter}"));  // only Enter continues
  ShowFirstRunText(t.state, t.platform, lines);
  EXPECT_EQ(t.screen.Point(10, 170), 2);
  EXPECT_EQ(t.screen.Point(10, 300), 4);
  EXPECT_EQ(t.screen.Point(300, 40), 2);
  EXPECT_EQ(t.screen.Point(300, 150), 6);
  EXPECT_EQ(t.screen.Point(100, 150), 0);   // left of the brown box
  EXPECT_FALSE(t.keys.Poll().has_value());  // both keys were read
}

TEST(FirstRunText, ClearDirective) {
  test::TestStation t;
  ShowFirstRunText(t.state, t.platform, {"+3", "+0"});
  // The test above finds colour 2 at this point after +3, so 0 here shows that +0 wiped the
  // drawing.
  EXPECT_EQ(t.screen.Point(10, 170), 0);
}

TEST(FirstRunText, MissingFileSaysSoAndWaitsForEnter) {
  test::TestStation t(std::string(), false);
  ASSERT_TRUE(t.keys.Type("{Enter}N0CALL{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}"));
  FirstTimeSetup(t.state, t.platform);
  EXPECT_EQ(t.state.settings.myCall, "N0CALL   ");
}

TEST(FirstRunText, ShippedTextPagesThroughToTheQuestions) {
  test::TestStation t;
  t.state.screen.textRows = 43;
  t.state.screen.rowHeight = 8;
  t.screen.SetTextRows(43);
  std::vector<std::string> lines;
  ASSERT_EQ(t.files.ReadLines(kFirstRunFile, lines), 0);
  int waits = 0;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 80u) << l;
    if (l.rfind("+2", 0) == 0) ++waits;
  }
  ASSERT_GT(waits, 0);
  std::string keys;
  for (int i = 0; i < waits; ++i) keys += "{Enter}";
  ASSERT_TRUE(t.keys.Type(keys + "N0CALL{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}"));
  FirstTimeSetup(t.state, t.platform);
  EXPECT_EQ(t.state.settings.myCall, "N0CALL   ");
}

TEST(FirstRunText, ServerDiagramGolden) {
  test::TestStation t;
  std::vector<std::string> lines;
  ASSERT_EQ(t.files.ReadLines(kFirstRunFile, lines), 0);
  // The page with the diagram, up to its wait.
  std::vector<std::string> page;
  bool in = false;
  for (const std::string& l : lines) {
    // The order of these three steps puts the +1 line on the page but leaves the +2 out. With the
    // +2 included, ShowFirstRunText would wait for a key that this test never queues.
    if (l == "+1") in = true;
    if (in && l == "+2") break;
    if (in) page.push_back(l);
  }
  ASSERT_FALSE(page.empty());
  page.insert(page.begin(), " KIVOnet SERVER MODE");
  ShowFirstRunText(t.state, t.platform, page);
  EXPECT_TRUE(test::MatchesGolden(t.screen, "setup/server-diagram"));
}

}  // namespace
}  // namespace kivo
