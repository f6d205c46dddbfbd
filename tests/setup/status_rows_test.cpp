#include "setup/status_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/morse.h"
#include "setup/config_file.h"
#include "setup/menus.h"
#include "support/golden.h"
#include "support/test_station.h"
#include "transmit/smart_beacon.h"

namespace kivo {
namespace {

// Gives each test a station with default settings, a TNC present, known alternate paths and an
// open port. Tests change its settings freely, because the fixture is built anew for every test.
class StatusRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: the lines below override some of the defaults it fills in.
    ConfigDefaults(t.state, t.platform, {});
    Settings& s = t.state.settings;
    s.tncPresent = -1;
    s.altPaths = {AltPath{"ALT", 0}, AltPath{"RW", 25}, AltPath{"WW", 50}, AltPath{"NO", 5}};
    t.state.tables.stationRecord[0].Set("N0CALL    @010000z4221.40N/07103.75W>");
    t.platform.serial.Open(1, "COM1:", 4800);
  }
  // The TNC initialisations sent so far, as seen on the TNC's line: each
  // starts with three Ctrl-C; the full one sends the model's file before UNPROTO.
  std::vector<bool> InitTncCalls() const {
    std::vector<bool> out;
    const std::string& sent = t.serial.Sent(1);
    // The search resumes behind the three Ctrl-C just found, so one start is not counted twice.
    for (std::size_t at = sent.find("\x03\x03\x03"); at != std::string::npos;
         at = sent.find("\x03\x03\x03", at + 3)) {
      // True means a full initialisation. If "UN " follows the Ctrl-C bytes directly, compare
      // returns 0 and the entry is false, the short form.
      out.push_back(sent.compare(at + 3, 3, "UN ") != 0);
    }
    return out;
  }
  test::TestStation t;
};

TEST_F(StatusRowsTest, FirstRowComposition) {
  Settings& s = t.state.settings;
  EXPECT_EQ(FirstStatusRow(t.state),
            "| TNC | AUTORDR | 20 |filtrs|Tnet/30|BEEP|MYA RELAY|RW25|WW50|NO 5|USA");
  // Several settings compete for one cell. A PCO or telnet link hides hsp, and AGL, REDRAW and
  // LOCKED each replace AUTORDR. Long values are cut to the cell: "Tnet/1200" keeps its last seven
  // characters, "et/1200", and GATEWAY keeps its first five.
  const struct {
    const char* what;
    void (*change)(Settings&);
    const char* row;
  } kCases[] = {
      {"baud and zone", [](Settings& x) { x.autoOrder = 0; },
       "| TNC | 4800  -5| 20 |filtrs|Tnet/30|BEEP|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"AEA, AGL, LogW", [](Settings& x) { x.tncType = -1, x.antennaAgl = 30, x.logWeather = -1; },
       "| AEA | AGL=  30|LogW|filtrs|Tnet/30|BEEP|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"KAN, redraw, direct", [](Settings& x) { x.tncType = 3, x.redraw = -1, x.directOnly = -1; },
       "| KAN | REDRAW  | 20 |DIRECT|Tnet/30|BEEP|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"PCO, locked, ignore",
       [](Settings& x) { x.tncType = 9, x.hspMode = -1, x.locked = -1, x.netIgnore = -1; },
       "| PCO | LOCKED  | 20 |IGNORE|Tnet/30|BEEP|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"hsp, server period, beeps",
       [](Settings& x) { x.hspMode = -1, x.serverPeriod = 1200, x.quietBeeps = -1; },
       "| hsp | AUTORDR | 20 |filtrs|et/1200|beep|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"telnet and hsp",
       [](Settings& x) { x.telnetPresent = -1, x.hspMode = -1, x.dgpsRelay = -1; },
       "|TLNET| AUTORDR | 20 |filtrs|Tnet/30|DGPS|MYA RELAY|RW25|WW50|NO 5|USA"},
      {"user port, HF alias",
       [](Settings& x) { x.userPortFlag = -1, x.hfBand = -1, x.hfAlias = "GATEWAY"; },
       "| USR | AUTORDR | 20 |filtrs|Tnet/30|BEEP|MYA GATEW|RW25|WW50|NO 5|USA"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Settings are copied and put back around each case, so that a row shows its own change and
    // not those of earlier rows.
    Settings saved = s;
    c.change(s);
    EXPECT_EQ(FirstStatusRow(t.state), c.row);
    s = saved;
  }
}

TEST_F(StatusRowsTest, SecondRowComposition) {
  Settings& s = t.state.settings;
  EXPECT_EQ(SecondStatusRow(t.state),
            " xmt | log | UP | DR | cw |PFL| BCNS |   VHF |FADE|VIA RELAY,WIDE              ");
  // Capitals mostly mean on, but the PFL cell runs the other way: with posFilter set it turns to
  // lower case. An empty path leaves blanks.
  s.xmtEnabled = -1;
  s.logEnabled = -1;
  s.uplinksEnabled = 0;
  s.deadReckoning = 0;
  s.cwAlerts = -1;
  s.posFilter = -1;
  s.specialMode = -1;
  s.twoPort = -1;
  s.hfBand = -1;
  s.fadeGray = 0;
  s.digiPath = "";
  EXPECT_EQ(SecondStatusRow(t.state),
            " XMT | LOG | up | dr | CW |pfl|*SPCL*| 2*HF  |fade|                            ");
  // QRT takes over the log cell although logging is still on, and OTHR replaces *SPCL* although
  // specialMode is still set.
  s.qrtMode = -1;
  s.otherFilter = 0;
  EXPECT_EQ(SecondStatusRow(t.state).substr(0, 37), " XMT | QRT | up | dr | CW |pfl| OTHR ");
}

TEST_F(StatusRowsTest, TransmitCannotStayOnWithoutATnc) {
  // X asks for transmit, yet the setting must end at 0 while no TNC is present. The same key works
  // once there is one.
  t.state.settings.tncPresent = 0;
  t.keys.Type("X");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(t.state.settings.xmtEnabled, 0);
  EXPECT_EQ(SecondStatusRow(t.state).substr(0, 5), " xmt ");
  t.state.settings.tncPresent = -1;
  t.keys.Type("X");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(SecondStatusRow(t.state).substr(0, 5), " XMT ");
}

TEST(Countdown, Tokens) {
  // Seconds are cut, not rounded, so 45.5 gives 45. From 60 the count is in minutes, and in the
  // longer cases a mark replaces the tens digit: 900 seconds are 15 minutes, shown as ' and 5, and
  // 2500 are 41, shown as f and 1. A time already past shows its distance without a sign. The
  // split literals keep the digit from being read as part of the hex escape.
  const struct {
    double seconds;
    std::string token;
  } kCases[] = {
      {45.5, " P45"},
      {5, " P5"},
      {59, " P59"},
      {60, " P1m"},
      {300, " P5m"},
      {599, " P9m"},
      {900, " P'5"},
      {1500, " P\"5"},
      {2000,
       " P\xF0"
       "3"},
      {2500, " Pf1"},
      {3600,
       " P\xAF"
       "0"},
      {-3, " P3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Countdown(" P", 1000 + c.seconds, 1000), c.token);
  }
}

TEST_F(StatusRowsTest, CornerTimersAndModeLine) {
  // The time is read once and used both to set the due times and to ask for the text, so the
  // countdowns come out exact.
  const double now = t.clock.Seconds();
  t.state.transmit.statusDue = now + 45;
  t.state.transmit.positDue = now + 300;
  t.state.transmit.objectsDue = now + 900;
  t.state.transmit.objectsActive = -1;
  t.state.messages.msgsDue = now + 20;
  t.state.messages.msgsActive = true;
  t.state.settings.xmtEnabled = -1;
  CornerText c = CornerTimers(t.state, now);
  EXPECT_EQ(c.text, "ToGo:S45 P5m O'5");
  EXPECT_EQ(c.colour, 12);
  // The message timer was already active above without showing; M20 appears once there is an
  // outgoing message to count down to.
  t.state.tables.outgoingCount = 1;
  t.state.settings.xmtEnabled = 0;
  c = CornerTimers(t.state, now);
  EXPECT_EQ(c.text, "OFF! S45 P5m O'5 M20");
  EXPECT_EQ(c.colour, 13);
  t.state.settings.tncPresent = 0;
  EXPECT_EQ(CornerTimers(t.state, now).text, "");

  Settings& s = t.state.settings;
  EXPECT_EQ(ModeLineText(t.state), "");
  // The flags are bits that add up: 2 and 8 name two kinds of printout, 1 and 64 two others.
  s.printFlags = 2 | 8;
  EXPECT_EQ(ModeLineText(t.state), "PRINT,Msgs,Sta");
  s.printFlags = 1 | 64;
  EXPECT_EQ(ModeLineText(t.state), "PRINT Blns,Pos");
  s.printFlags = 0;
  // From here the settings pile up without being cleared, so each expectation also shows
  // precedence: NMEA LOG hides SLAVE, Feeding hides both, and an alternate destination hides all
  // three.
  s.stationMode = -1;
  EXPECT_EQ(ModeLineText(t.state), " Mode is set to  SLAVE   ");
  t.state.decode.nmeaLog = true;
  EXPECT_EQ(ModeLineText(t.state), " Mode is set to  NMEA LOG");
  s.netFeed = -1;
  EXPECT_EQ(ModeLineText(t.state), " Mode is set to  Feeding");
  s.altNetDest = "TEST";
  EXPECT_EQ(ModeLineText(t.state), " Mode is set to  TEST");
}

// A GGA fix waiting for its VTG sentence is announced on the top line.
TEST_F(StatusRowsTest, AwaitedGpsFixOnTheTopLine) {
  t.state.screen.textRows = 25;
  t.state.screen.rowHeight = 14;
  gfx::Screen expected;
  expected.PrintAt(1, 12, "WAITING FOR NEXT GPS TIME...", 15);
  auto shows = [&] {
    for (int y = 1; y < 13; ++y) {
      for (int x = 11 * 8; x < 39 * 8; ++x) {
        if (t.screen.Point(x, y) != expected.Point(x, y)) return false;
      }
    }
    return true;
  };
  ModeCorner(t.state, t.platform);
  EXPECT_FALSE(shows());
  t.state.loop.gpsPairOpen = true;
  ModeCorner(t.state, t.platform);
  EXPECT_TRUE(shows());
  EXPECT_EQ(t.screen.Point(85, 0), 10);  // framed in green
}

TEST_F(StatusRowsTest, ModesMenu) {
  Settings& s = t.state.settings;
  // Two commands of two keys each, read by the two calls below: the mode goes from 0 to 1 and
  // back.
  t.keys.Type("MMMM");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.stationMode, 1);
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.stationMode, 0);
  // From -1 the MM command changes nothing; MV is the one that switches between -1 and 0.
  s.stationMode = -1;
  t.keys.Type("MM");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.stationMode, -1);
  t.keys.Type("MV");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.stationMode, 0);
  t.keys.Type("MV");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.stationMode, -1);
  // Cleared first, to show that choosing the special mode also turns the other filter back on.
  s.otherFilter = 0;
  t.keys.Type("MS");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.specialMode, -1);
  EXPECT_EQ(s.otherFilter, -1);
  t.keys.Type("MNtest{Enter}");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.altNetDest, "TEST");
  t.keys.Type("MN{Enter}");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.altNetDest, "");
  // The eight menu calls above sent three initialisations between them, each in the short form. T
  // below sends the full one.
  EXPECT_EQ(InitTncCalls(), (std::vector<bool>{false, false, false}));
  t.keys.Type("T");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(InitTncCalls().back(), true);
}

TEST_F(StatusRowsTest, OtherMenuTogglesAndBoundedZone) {
  Settings& s = t.state.settings;
  t.keys.Type(
      "OL"
      "OA"
      "OB"
      "OR120{Enter}"
      "OZ-8{Enter}"
      "OZ30{Enter}{Enter}");
  // One call for each line of the script, since a call handles one command together with its typed
  // answer.
  for (int i = 0; i < 6; ++i) SetupMenu(t.state, t.platform);
  EXPECT_EQ(s.locked, -1);
  EXPECT_EQ(s.autoOrder, 0);
  EXPECT_EQ(s.quietBeeps, -1);
  EXPECT_EQ(s.redraw, -1);
  EXPECT_EQ(s.redrawPeriod, 120);
  EXPECT_EQ(s.timeZone, -8);  // 30 is no time zone: refused, and Enter keeps -8
}

TEST_F(StatusRowsTest, OtherMenuSmartBeaconingIsAskedAndKeptInItsFile) {
  // Switched on, each setting is asked; Enter keeps the shown value, a bad one is refused.
  const std::vector<std::string> configBefore = WriteConfig(t.state);
  // Plain Enters keep the shown values, 50 becomes the fast speed and 200 the turn slope. After -3
  // is refused the same question is asked again, so it needs an Enter of its own.
  t.keys.Type("OS{Enter}{Enter}50{Enter}{Enter}-3{Enter}{Enter}200{Enter}{Enter}");
  SetupMenu(t.state, t.platform);
  EXPECT_EQ(WriteConfig(t.state), configBefore);  // the configuration file holds none of it
  // A fresh Settings object, so the values checked below can come from the file and not from the
  // running station.
  Settings kept;
  ASSERT_EQ(ReadSmartBeacon(kept, t.files), 0);
  EXPECT_EQ(kept.smartBeacon, -1);
  EXPECT_EQ(kept.sbSlowSpeed, 5);
  EXPECT_EQ(kept.sbFastSpeed, 50);
  EXPECT_EQ(kept.sbMinTurnAngle, 28);
  EXPECT_EQ(kept.sbTurnSlope, 200);
  EXPECT_EQ(t.state.settings.sbTurnSlope, 200);
  // Off again at one key; the configuration file was not touched.
  t.keys.Type("OS");
  SetupMenu(t.state, t.platform);
  ASSERT_EQ(ReadSmartBeacon(kept, t.files), 0);
  EXPECT_EQ(kept.smartBeacon, 0);
  std::vector<std::string> config;
  // A nonzero result means the read failed: no configuration file was ever written.
  EXPECT_NE(t.files.ReadLines(ConfigDiskName(t.state.settings.configName), config), 0);
}

TEST_F(StatusRowsTest, BandsMenuPathRule) {
  Settings& s = t.state.settings;
  t.keys.Type("BH");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(s.hfBand, -1);
  EXPECT_EQ(s.digiPath, "");
  EXPECT_EQ(InitTncCalls(), (std::vector<bool>{false}));
  t.keys.Type("BV");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(s.hfBand, 0);
  // Going back to VHF sets a fixed path; the default of RELAY,WIDE that HF emptied is not
  // restored.
  EXPECT_EQ(s.digiPath, " VIA RELAY");
  EXPECT_EQ(InitTncCalls().size(), 2u);
  // Nothing changed and a plain TNC: no re-initialisation.
  t.keys.Type("BV");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(InitTncCalls().size(), 2u);
  s.tncType = -1;  // an AEA always gets it
  t.keys.Type("BV");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(InitTncCalls().size(), 3u);
  t.keys.Type("B2");
  ControlsMenu(t.state, t.platform);
  EXPECT_EQ(s.twoPort, -1);
}

TEST_F(StatusRowsTest, ControlsFiltersCwAndWx) {
  Settings& s = t.state.settings;
  t.keys.Type(
      "FD"
      "FF"
      "FJ"
      "FP"
      "FO"
      "CE"
      "CT"
      "CS0{Enter}4{Enter}13{Enter}"  // too slow for the Morse timing: refused
      "M"
      "D"
      "L"
      "U");
  const double start = t.clock.Seconds();  // the Morse test takes its time
  for (int i = 0; i < 12; ++i) ControlsMenu(t.state, t.platform);
  EXPECT_EQ(s.directOnly, -1);
  EXPECT_EQ(s.fadeGray, 0);
  EXPECT_EQ(s.fadeSince, start);
  EXPECT_EQ(s.junkFilter, -1);
  EXPECT_EQ(s.posFilter, -1);
  EXPECT_EQ(s.otherFilter, 0);
  EXPECT_EQ(s.cwAlerts, -1);
  // The test call went out on the speaker, between the prompts' beeps.
  std::vector<ToneRecord> morse;
  for (const CwTone& tone : CwTones("test de N0CALL", 20)) morse.push_back({tone.hz, tone.ticks});
  const auto& tones = t.speaker.tones();
  EXPECT_NE(std::search(tones.begin(), tones.end(), morse.begin(), morse.end()), tones.end());
  EXPECT_EQ(s.cwSpeed, 13);
  EXPECT_EQ(s.metricUnits, -1);
  EXPECT_EQ(s.deadReckoning, 0);
  EXPECT_EQ(s.logEnabled, -1);
  EXPECT_EQ(s.uplinksEnabled, 0);

  t.keys.Type(
      "L"
      "M"
      "Q"
      "DJ"
      "DT"
      "DB"
      "DW"
      "DC");
  s.xmtEnabled = -1;
  t.state.screen.currentPage = "LSL";
  t.state.screen.mapStale = false;
  for (int i = 0; i < 8; ++i) WxMenu(t.state, t.platform);
  EXPECT_EQ(s.logWeather, -1);
  EXPECT_EQ(s.metricUnits, 0);
  EXPECT_NE(t.serial.Sent(1).find("?WX?\r"), std::string::npos) << t.serial.Sent(1);
  EXPECT_EQ(s.justWx, -1);
  EXPECT_EQ(s.wxLabelMode, 0);
  // Asked for over a page, the redraw waits until the map is shown again.
  EXPECT_TRUE(t.state.screen.mapStale);
}

TEST(RowLayout, FromRowHeightAndTextRows) {
  // With 14-pixel rows, top3Plus4 is 3 * 14 + 4 = 46, bottom7 is (25 - 7) * 14 = 252 and the last
  // pixel is 25 * 14 - 1 = 349.
  const RowLayout a = ComputeRowLayout(14, 25);
  EXPECT_EQ(a.top1, 14);
  EXPECT_EQ(a.top3Plus4, 46);
  EXPECT_EQ(a.bottom7, 252);
  EXPECT_EQ(a.bottom1, 336);
  EXPECT_EQ(a.lastPixel, 349);
  const RowLayout b = ComputeRowLayout(8, 43);
  EXPECT_EQ(b.bottom3, 320);
  EXPECT_EQ(b.lastPixel, 343);
  // The height is a float: 14 * 4 / 7 gives 8, so 25 rows end at pixel 199.
  const RowLayout c = ComputeRowLayout(14.f * 4 / 7, 25);
  EXPECT_EQ(c.lastPixel, 199);
}

// Golden pictures of the status rows and the corner in their main states.
class StatusGolden : public StatusRowsTest {
 protected:
  void Draw() {
    // Due times are set again from the current clock for every picture, and the local stamp is
    // fixed; otherwise the countdowns and the time would differ from the stored image.
    const double now = t.clock.Seconds();
    t.state.transmit.statusDue = now + 45;
    t.state.transmit.positDue = now + 300;
    t.state.tables.localStamp = "011234";
    t.screen.Clear();
    StatusRows(t.state, t.platform);
    ModeCorner(t.state, t.platform);
  }
};

TEST_F(StatusGolden, MainStates) {
  Settings& s = t.state.settings;
  // The name is also the end of the golden picture's name, such as setup/status-qrt, so renaming a
  // state means renaming its picture. "transmit-off" changes nothing: it is the fixture's own
  // state.
  const struct {
    const char* name;
    void (*change)(Settings&);
  } kStates[] = {
      {"transmit-on", [](Settings& x) { x.xmtEnabled = -1; }},
      {"transmit-off", [](Settings&) {}},
      {"qrt", [](Settings& x) { x.qrtMode = -1, x.xmtEnabled = -1; }},
      {"locked", [](Settings& x) { x.locked = -1; }},
      {"feeding", [](Settings& x) { x.netFeed = -1, x.telnetPresent = -1, x.serverMode = -1; }},
      {"hf",
       [](Settings& x) { x.hfBand = -1, x.digiPath = "", x.hfAlias = "ECHO", x.xmtEnabled = -1; }},
  };
  for (const auto& k : kStates) {
    SCOPED_TRACE(k.name);
    Settings saved = s;
    k.change(s);
    Draw();
    EXPECT_TRUE(test::MatchesGolden(t.screen, std::string("setup/status-") + k.name));
    s = saved;
  }
}

}  // namespace
}  // namespace kivo
