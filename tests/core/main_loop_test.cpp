#include "station/main_loop.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/port_line.h"
#include "core/station_table.h"
#include "maps/map_index.h"
#include "setup/config_file.h"
#include "station/poll_ports.h"
#include "station/station.h"
#include "support/port_screen.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// The lines handed on to the decoder so far, oldest first, as the view ring
// keeps them (the last 13 of more than 2 characters).
std::vector<std::string> Handed(const State& st) {
  std::vector<std::string> lines;
  for (int i = 0; i < kViewRing; ++i) {
    // viewPos is the slot written next, which in a full ring holds the oldest line, so reading
    // starts there. In a ring not yet full the unused slots come first and are skipped as empty.
    const std::string& line = st.tables.viewBuffer[(st.tables.viewPos + i) % kViewRing];
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A configuration file, so that the start goes past the first-time setup.
void Configure(test::TestStation& t, bool telnet = false,
               const std::string& name = "\\CFIGkeps.KIV") {
  ConfigImage image;
  image.settings.myCall = "N0CALL-3 ";
  image.settings.tncPresent = 0;
  image.settings.tncPortName = "NONE";
  image.settings.telnetPresent = telnet ? -1 : 0;
  image.settings.telnetPortName = telnet ? "NET" : "NONE";
  image.settings.centerLat = 38.95f;
  image.settings.centerLon = 76.5f;
  image.settings.mapRange = 64;
  image.settings.maxTextRows = 0;  // neither 25 nor 43: the display probe decides
  image.ownRecord = "N0CALL-3  =010000z3857.00N/07630.00W-";
  image.ownStatus = "N0CALL-3  010000 >010000z home";
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(t.files.WriteLines(name, FormatConfig(image), Files::Write::kReplace), 0);
}

// The line path alone: the periodic pass (beacons, the satellite step, the
// idle re-ordering with its map redraw) is not due during these passes.
void LineHandlingOnly(test::TestStation& t) {
  t.state.loop.periodicDue = t.clock.Seconds();
}

// Gives each test a station with the TNC channel open; the flag has to be set before OpenChannels.
struct LoopFixture : ::testing::Test {
  void SetUp() override {
    st.settings.tncPresent = -1;
    OpenChannels(st, t.platform);
    LineHandlingOnly(t);
  }
  // Runs passes until n have polled the TNC channel.
  void TncPasses(int n) {
    for (int i = 0; i < 2 * n; ++i) MainLoopPass(st, t.platform);
  }
  test::TestStation t;
  // Bound to a member of t, so t must stay declared before it.
  State& st = t.state;
};

TEST_F(LoopFixture, TwoPiecesHalfASecondApartMakeOneLine) {
  t.serial.Feed(1, "N0CALL>APRS:!4903.50N/");
  const double start = t.clock.Seconds();
  t.host.SetTickHook([&] {
    if (t.clock.Seconds() - start >= 0.5 && t.clock.Seconds() - start < 0.56) {
      t.serial.Feed(1, "07201.75W-Test\r");
    }
  });
  EXPECT_EQ(ReadPortLine(st, t.platform, 1, 1), "N0CALL>APRS:!4903.50N/07201.75W-Test");
  EXPECT_LT(t.clock.Seconds() - start, 0.7);
  EXPECT_TRUE(Pending(st.loop.tncLine).empty());
}

TEST_F(LoopFixture, APieceFollowedBySilenceComesAloneAfterASecond) {
  t.serial.Feed(1, "N0CALL>APRS:!4903.50N/");
  const double start = t.clock.Seconds();
  EXPECT_EQ(ReadPortLine(st, t.platform, 1, 1), "N0CALL>APRS:!4903.50N/");
  // Without a carriage return the reader gives up after one second and hands over what it has.
  EXPECT_GE(t.clock.Seconds() - start, 1.0);
  EXPECT_LT(t.clock.Seconds() - start, 1.1);
}

TEST_F(LoopFixture, ATimeoutAcrossMidnightStillEnds) {
  ASSERT_TRUE(t.clock.Set("2026-03-01T23:59:59"));
  t.serial.Feed(1, "no end");
  EXPECT_EQ(ReadPortLine(st, t.platform, 1, 1), "no end");
  // Seconds() starts again from 0 at midnight, so the wait runs from 86399 to about 0. A plain
  // difference of the two would be negative and never reach the limit of one second.
  EXPECT_LT(t.clock.Seconds(), 1);
}

// Leading characters below code 32 are dropped up to the first one that is either code 2 or no
// control character. In the third case the first 1 goes, the 2 stops the search, and the 1 behind
// it stays. Blanks and bytes from 0x80 up are kept, which matters where char is signed, and a line
// of nothing but control characters becomes empty.
TEST_F(LoopFixture, LeadingControlCharactersGoButCode2Stays) {
  const struct {
    // The literals are split because a hex escape takes in every hex digit that follows: "\x03ABC"
    // would be one escape, not code 3 and three letters. The case with a zero byte gives its
    // length, or the string would end there.
    std::string in;
    std::string out;
  } kCases[] = {
      {"\x01\x03"
       "ABC>APRS:x",
       "ABC>APRS:x"},
      {"\x02"
       "ABC",
       "\x02"
       "ABC"},
      {"\x01\x02\x01"
       "ABC",
       "\x02\x01"
       "ABC"},
      {std::string("\0\x1f\x1bX", 4), "X"},
      {"  X", "  X"},
      {"\x80\xff"
       "X",
       "\x80\xff"
       "X"},
      {"\n\nN0CALL>APRS:x", "N0CALL>APRS:x"},
      {"\x01\x01", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    t.serial.Feed(1, c.in + "\r");
    EXPECT_EQ(ReadPortLine(st, t.platform, 1, 1), c.out);
  }
}

TEST_F(LoopFixture, ABurstOfThreeLinesIsHandedOnAtOnce) {
  t.serial.Feed(1, "AAAAAA>APRS:1\rBBBBBB>APRS:2\rCCCCCC>APRS:3\r");
  TncPasses(1);
  EXPECT_EQ(Handed(st),
            (std::vector<std::string>{"AAAAAA>APRS:1", "BBBBBB>APRS:2", "CCCCCC>APRS:3"}))
      << "no line of a burst waits for the next packet";
  // A piece without its carriage return still waits for the rest.
  t.serial.Feed(1, "DDDDDD>APRS:4\rEEEEEE>AP");
  TncPasses(1);
  EXPECT_EQ(Handed(st).size(), 4U);
  EXPECT_EQ(Pending(st.loop.tncLine), "EEEEEE>AP");
}

// However few characters came, they are taken: a line end that comes
// alone completes the line it ends.
TEST_F(LoopFixture, AShortLineAndALoneLineEndAreTakenAtOnce) {
  t.serial.Feed(1, "ABC\r");
  TncPasses(1);
  EXPECT_EQ(Handed(st), std::vector<std::string>{"ABC"});
  EXPECT_EQ(t.serial.Waiting(1), 0);
  t.serial.Feed(1, "DDDDDD>APRS:>x");
  TncPasses(1);
  EXPECT_EQ(Handed(st).size(), 1U);
  t.serial.Feed(1, "\r");
  TncPasses(1);
  EXPECT_EQ(Handed(st), (std::vector<std::string>{"ABC", "DDDDDD>APRS:>x"}));
}

TEST_F(LoopFixture, LinesGoIntoTheViewRing) {
  for (int i = 0; i < 16; ++i) {
    t.serial.Feed(1, "LINE" + std::to_string(i) + ">APRS:x\r");
    TncPasses(1);
  }
  const Tables& tb = st.tables;
  EXPECT_EQ(tb.viewPos, 16 % 13);
  EXPECT_EQ(tb.viewBuffer[2], "LINE15>APRS:x");
  EXPECT_EQ(tb.viewBuffer[3], "LINE3>APRS:x");
  EXPECT_TRUE(tb.viewBuffer[13].empty());
  t.serial.Feed(1, "ab\r");
  TncPasses(1);
  t.serial.Feed(1, "cdefg");
  TncPasses(1);
  EXPECT_EQ(t.serial.Waiting(1), 0);
  EXPECT_EQ(Pending(st.loop.tncLine), "cdefg") << "ab was handed on, too short for the ring";
  EXPECT_EQ(tb.viewPos, 3);
}

TEST(MainLoop, EveryPortIsReadOnEveryPassTheRadioFirst) {
  const struct {
    int tnc, telnet;
    std::vector<std::string> handed;  // per pass
  } kCases[] = {
      {-1, -1, {"TNC>APRS:", "NET>APRS:"}},
      {-1, 0, {"TNC>APRS:"}},
      {0, -1, {"NET>APRS:"}},
      {0, 0, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.tnc << "/" << c.telnet);
    test::TestStation t;
    t.state.settings.tncPresent = c.tnc;
    t.state.settings.telnetPresent = c.telnet;
    OpenChannels(t.state, t.platform);
    LineHandlingOnly(t);
    for (int i = 0; i < 4; ++i) {
      // Both ports get a line whatever the settings, so a case with a port switched off also shows
      // that its line is not handed on.
      t.serial.Feed(1, "TNC>APRS:" + std::to_string(i) + "\r");
      t.serial.Feed(2, "NET>APRS:" + std::to_string(i) + "\r");
      const int before = t.state.tables.viewPos;
      MainLoopPass(t.state, t.platform);
      std::vector<std::string> handed;
      // The slots from the old to the new viewPos are the lines of this pass. The index wraps as
      // the ring does; a pass of a whole ring of lines would look like none.
      for (int at = before; at != t.state.tables.viewPos; at = (at + 1) % kViewRing) {
        handed.push_back(t.state.tables.viewBuffer[static_cast<size_t>(at)]);
      }
      std::vector<std::string> want;
      for (const std::string& w : c.handed) want.push_back(w + std::to_string(i));
      EXPECT_EQ(handed, want) << "pass " << i;
    }
  }
}

// Two ports with lines waiting take turns a line at a time.
TEST(MainLoop, BusyPortsTakeTurnsLineByLine) {
  test::TestStation t;
  t.state.settings.tncPresent = -1;
  t.state.settings.telnetPresent = -1;
  OpenChannels(t.state, t.platform);
  LineHandlingOnly(t);
  t.serial.Feed(1, "T1>APRS:a\rT2>APRS:b\rT3>APRS:c\r");
  t.serial.Feed(2, "N1>APRS:a\rN2>APRS:b\r");
  MainLoopPass(t.state, t.platform);
  std::vector<std::string> handed;
  for (int at = 0; at < t.state.tables.viewPos; ++at) {
    handed.push_back(t.state.tables.viewBuffer[static_cast<size_t>(at)].substr(0, 2));
  }
  // The TNC starts, the two ports alternate, and once the internet port has run out after N2 the
  // TNC's last line follows.
  EXPECT_EQ(handed, (std::vector<std::string>{"T1", "N1", "T2", "N2", "T3"}));
}

// A port whose characters arrive in chunks, so that a backlog can build up
// behind the line being read.
class ChunkSerial : public Serial {
 public:
  std::deque<std::string> chunks;
  int Open(int, std::string_view, int) override { return 0; }
  void Close(int) override {}
  bool IsOpen(int) const override { return true; }
  int Waiting(int channel) override {
    if (channel != 1) return 0;
    int n = 0;
    for (const auto& c : chunks) n += static_cast<int>(c.size());
    return n;
  }
  std::string Read(int channel, int) override {
    if (channel != 1 || chunks.empty()) return {};
    std::string c = chunks.front();
    chunks.pop_front();
    return c;
  }
  int Write(int, std::string_view) override { return 0; }
  int SetModemLines(int, bool, bool) override { return 0; }
  int TakeError(int) override { return 0; }
  std::string WhyNotOpen() const override { return {}; }
  bool InputWaits(int) const override { return false; }
  bool TakeCut(int) override { return false; }
  void Begin(int) override {}
  void Report(int, std::string) override {}
  bool TakeNews(PortNews&) override { return false; }
  void InputDescriptors(std::vector<int>&) const override {}
};

TEST(MainLoop, AFarBacklogDropsLinesAndSaysHowMany) {
  test::TestStation t;
  ChunkSerial serial;
  Platform p{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
             t.clock,  t.files,   t.printer, t.shell, t.host};
  t.state.settings.tncPresent = -1;
  t.state.settings.tncPortName = "COM1:";
  LineHandlingOnly(t);
  // Stations in lines of 100 characters around fillers of 1000: a line with
  // the catch-up backlog still behind it goes undecoded.
  auto line = [](const std::string& head, std::size_t length) {
    std::string l = head;
    l.resize(length - 1, 'x');
    return l + "\r";
  };
  for (int i = 0; i < 10; ++i) {
    serial.chunks.push_back(
        line("L" + std::to_string(100 + i) + ">APRS:!4903.50N/07201.75W-", 100));
  }
  const int fillers = static_cast<int>(kCatchUpBacklog / 1000) + 98;
  for (int i = 0; i < fillers; ++i) serial.chunks.push_back(line("FILL>APRS:>busy ", 1000));
  for (int i = 0; i < 30; ++i) {
    serial.chunks.push_back(
        line("L" + std::to_string(110 + i) + ">APRS:!4903.50N/07201.75W-", 100));
  }
  long long behind = 0;
  for (const std::string& c : serial.chunks) behind += static_cast<long long>(c.size());
  long long skipped = 0;
  for (const std::string& c : serial.chunks) {
    behind -= static_cast<long long>(c.size());
    if (behind >= kCatchUpBacklog) ++skipped;
  }
  ASSERT_GT(skipped, 10);
  for (int pass = 0; pass < 20 && !serial.chunks.empty(); ++pass) MainLoopPass(t.state, p);
  EXPECT_TRUE(serial.chunks.empty());
  for (int i = 0; i < 40; ++i) {
    FindStation(t.state, p, "L" + std::to_string(100 + i));
    EXPECT_EQ(t.state.tables.currentStation >= 0, i >= 10)
        << "L100..L109 had the catch-up backlog and more behind them: L" << 100 + i;
  }
  for (const auto& v : t.state.tables.viewBuffer) EXPECT_NE(v.substr(0, 4), "L105");
  EXPECT_EQ(t.state.loop.drops.Of(DropReason::kCatchUp), skipped);
  EXPECT_TRUE(test::RowOneShows(
      t.screen,
      "COM1: " + std::to_string(skipped) + " lines skipped undecoded to catch up with the input",
      15));
}

TEST(MainLoop, NothingConfiguredStillRunsThePeriodicPassAndKeys) {
  test::TestStation t;
  ASSERT_TRUE(t.clock.Set("2026-06-15T10:20:00"));
  t.keys.Type("{Esc}{Esc}");
  for (int i = 0; i < 5; ++i) MainLoopPass(t.state, t.platform);
  EXPECT_EQ(t.keys.pending(), 0U);
  EXPECT_GT(t.state.loop.lastKeyTime, 0);
  // Day, hour and minute of the clock set above: the 15th, 10:20.
  EXPECT_EQ(t.state.tables.localStamp, "151020");
  EXPECT_GT(t.state.loop.periodicDue, t.clock.Seconds() - 1);
}

TEST(MainLoop, WaitingGpsFixIsStoredAfter2Point3Seconds) {
  test::TestStation t;
  AddStation(t.state, t.platform, "GPSCAR");
  t.state.tables.pendingGpsRow = 1;
  t.state.loop.pendingGpsText = "GPSCAR    @151020z4903.50N/07201.75W>GGA/NUL";
  t.state.loop.gpsWaitTime = t.clock.Seconds();
  t.state.loop.gpsPairOpen = true;
  MainLoopPass(t.state, t.platform);
  EXPECT_EQ(t.state.tables.pendingGpsRow, 1);
  t.clock.Advance(2.4);
  MainLoopPass(t.state, t.platform);
  EXPECT_EQ(t.state.tables.pendingGpsRow, -1);
  EXPECT_EQ(t.state.loop.gpsWaitTime, 0);
  EXPECT_FALSE(t.state.loop.gpsPairOpen) << "the relay no longer waits for the pair";
  EXPECT_EQ(t.state.tables.stationRecord[1].Trimmed(),
            "GPSCAR    @151020z4903.50N/07201.75W>GGA/NUL");
}

TEST(MainLoop, DecodedPositionIsStored) {
  test::TestStation t;
  t.state.settings.tncPresent = -1;
  OpenChannels(t.state, t.platform);
  LineHandlingOnly(t);
  t.serial.Feed(1, "N0CALL>APRS:!4903.50N/07201.75W-decoded\r");
  MainLoopPass(t.state, t.platform);
  EXPECT_EQ(t.state.tables.stationCount, 1);
  const Record80& r = t.state.tables.stationRecord[1];
  EXPECT_EQ(r.Get(rec::kCall), "N0CALL   ");
  // Searched for inside the record, because the call, the type character and the time stamp come
  // before the position.
  EXPECT_NE(r.view().find("4903.50N/07201.75W-decoded"), std::string_view::npos) << r.view();
  EXPECT_EQ(t.state.handover.dispositionTag, "Add:");
}

// Six station rows and three statuses a period, without the rows' blanks
// (air time); a satellite the station computes was never heard and is left out.
TEST(MainLoop, ServerFeedSendsHeardRowsAndStatusesTrimmed) {
  test::TestStation t;
  t.state.settings.tncPresent = -1;
  t.state.settings.serverMode = -1;
  t.state.settings.xmtEnabled = -1;
  t.state.satellite.satCount = 1;
  t.state.satellite.satTable[1].name = "Iss";
  t.state.satellite.satLoadState = -1;  // as read from the element file
  OpenChannels(t.state, t.platform);
  const std::string zulu = t.state.tables.zuluStamp;
  const char types[] = {'=', '!', '+', '-', '_', '*', '/'};
  const char* calls[] = {"S0", "S1", "ISS", "S3", "S4", "S5", "S6"};
  for (int i = 0; i < 7; ++i) {
    AddStation(t.state, t.platform, calls[i]);
    t.state.tables.stationRecord[i + 1].SetAt(11, types[i]);
  }
  AddStatus(t.state, t.platform, "S0");
  t.state.tables.statusTable[1].Put(18, "Status text");
  t.clock.Advance(31);
  MainLoopPass(t.state, t.platform);
  const std::string& sent = t.serial.Sent(1);
  std::string expected;
  const char mapped[] = {'@', '@', '*', '-', '_', '*'};
  for (int i = 0; i < 6; ++i) {
    if (i == 2) continue;
    expected +=
        "}" + std::string(calls[i]) + ">APRS:" + mapped[i] + zulu + "0000.00N/00000.00W/000/000\r";
  }
  for (int i = 0; i < 3; ++i) expected += "}S0>APRS:Status text\r";
  EXPECT_EQ(sent, expected);
  t.serial.ClearSent(1);
  MainLoopPass(t.state, t.platform);
  EXPECT_EQ(t.serial.Sent(1), "") << "the next feed waits ServerPeriod seconds";
}

TEST(Quit, EscapeEndsWithoutWritingAnything) {
  test::TestStation t;
  Configure(t, true);
  // Typed once the start is done; the first Escape leaves the start's internet terminal.
  t.keys.Type("{Wait 2}{Esc}Q{Esc}");
  t.host.SetRunSeconds(120);
  std::vector<std::string> before;
  // Listed before the run, so that a file written at any point of it would show in the comparison.
  t.files.List("BAKS\\*.*", before);
  const int status = RunStation(t.state, t.platform, {});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(t.state.loop.quitRequested);
  // Channel 2 is the internet port. Quit returns on Escape before it comes to the log-off line.
  EXPECT_EQ(t.serial.Sent(2).find("Logging OFF"), std::string::npos) << "no log-off line either";
  std::vector<std::string> after;
  t.files.List("BAKS\\*.*", after);
  EXPECT_EQ(before, after);
  EXPECT_LT(t.clock.Elapsed(), 5) << "ended at once";
}

TEST(Quit, AnswersQAndXSaveAndLogOff) {
  // The small x must work as well, although Quit itself compares with capitals.
  for (const char* answer : {"Q", "X", "x"}) {
    SCOPED_TRACE(answer);
    test::TestStation t;
    Configure(t, true);
    // Escape leaves the start's internet terminal; "Q" asks for the
    // backup's name, and Enter keeps the offered one.
    t.keys.Type(std::string("{Wait 2}{Esc}Q") + answer + "{Enter}");
    t.host.SetRunSeconds(120);
    std::vector<std::string> before;
    t.files.List("BAKS\\*.*", before);
    RunStation(t.state, t.platform, {});
    EXPECT_TRUE(t.state.loop.quitRequested);
    std::vector<std::string> after;
    t.files.List("BAKS\\*.*", after);
    EXPECT_GT(after.size(), before.size()) << "a backup was written";
    const std::string logOff = "N0CALL-3>APRS,TCPIP*:>Logging OFF KIVOnet\r";
    const std::string& sent = t.serial.Sent(2);
    // Must hold before the subtraction below: with a shorter text the unsigned difference would
    // wrap round and substr would throw.
    ASSERT_GE(sent.size(), logOff.size());
    EXPECT_EQ(sent.substr(sent.size() - logOff.size()), logOff) << "the last line logs off";
  }
}

TEST(Quit, AnyOtherKeyResumes) {
  test::TestStation t;
  Configure(t);
  t.keys.Type("{Wait 2}Qn");
  t.host.SetRunSeconds(20);
  std::vector<std::string> before;
  t.files.List("BAKS\\*.*", before);
  RunStation(t.state, t.platform, {});
  EXPECT_FALSE(t.state.loop.quitRequested);
  std::vector<std::string> after;
  t.files.List("BAKS\\*.*", after);
  EXPECT_EQ(before, after) << "nothing saved";
  // The run went on to its limit of 20 seconds; the small margin allows for the last clock step.
  EXPECT_GE(t.clock.Elapsed(), 19.9);
}

TEST(StartUp, ProbesTheDisplay) {
  const struct {
    // The first four fields say what the fake screen refuses: mode 9, mode 8, 43 rows, a second
    // page. The rest is what start-up must settle on. Refusing mode 9 leads to mode 8 with 25 rows
    // and the centre at 100 instead of 175; refusing mode 8 too leads to mode 2.
    bool no9, no8, no43, noPage;
    int mode, maxRows, textRows;
    float yCenter;
    bool twoPages;
  } kCases[] = {
      {false, false, false, false, 9, 43, 43, 175, true},
      {false, false, true, false, 9, 25, 25, 175, true},
      {false, false, false, true, 9, 43, 43, 175, false},
      {true, false, false, false, 8, 25, 25, 100, true},
      {true, true, true, true, 2, 25, 25, 100, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.no9 << c.no8 << c.no43 << c.noPage);
    test::TestStation t;
    Configure(t);
    // Must come before StartUp, which does the probing.
    t.screen.Refuse(c.no9, c.no8, c.no43, c.noPage);
    StartUp(t.state, t.platform, {});
    const ScreenState& sc = t.state.screen;
    EXPECT_EQ(sc.screenMode, c.mode);
    EXPECT_EQ(t.screen.mode(), c.mode);
    EXPECT_EQ(sc.maxTextRows, c.maxRows);
    EXPECT_EQ(sc.textRows, c.textRows);
    EXPECT_EQ(t.screen.textRows(), c.textRows);
    EXPECT_FLOAT_EQ(sc.screenYCenter, c.yCenter);
    EXPECT_EQ(sc.twoPages, c.twoPages);
    // The probes set trap modes of their own; left in place, one would take a later error for an
    // answer about the display.
    EXPECT_EQ(t.state.error.trapMode, TrapMode::kGeneral);
    EXPECT_EQ(t.state.error.errorCode, 0) << "probing is silent";
    // A text row is 8 pixels high with 43 rows and 14 with 25, before scaling.
    EXPECT_FLOAT_EQ(sc.rowHeight, (c.textRows == 43 ? 8.0F : 14.0F) * sc.screenYScale);
  }
}

TEST(StartUp, StationSwitches) {
  test::TestStation t;
  Configure(t);
  StartUp(t.state, t.platform, {"/b"});
  EXPECT_EQ(t.state.settings.backupReload, -1);
  test::TestStation u;
  // /GPS makes start-up use the configuration with this name, so that file has to exist for it.
  Configure(u, false, "\\CFIGkeps.GPS");
  StartUp(u.state, u.platform, {"/GPS"});
  EXPECT_EQ(u.state.settings.configName, "\\CFIGkeps.GPS");
  EXPECT_EQ(u.state.settings.backupReload, 0);
}

TEST(MainLoop, RandomLinesNeverBreakTheLoop) {
  test::TestStation t;
  t.state.settings.tncPresent = -1;
  t.state.settings.telnetPresent = -1;
  OpenChannels(t.state, t.platform);
  ReadMapIndex(t.state, t.platform);  // as start-up does: the periodic pass redraws the map
  // A fixed seed, so a failing round comes again in the next run.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    // Every 50th round may bring up to 5000 bytes, the others up to 300. About half end in a
    // carriage return, so pieces of lines carry over into later rounds.
    const int n = std::uniform_int_distribution<int>(0, round % 50 == 0 ? 5000 : 300)(rng);
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(rng() & 0xff));
    if (rng() % 2) bytes.push_back('\r');
    t.serial.Feed(1 + static_cast<int>(rng() % 2), bytes);
    MainLoopPass(t.state, t.platform);
  }
  const Tables& tb = t.state.tables;
  EXPECT_GE(tb.stationCount, 0);
  EXPECT_LT(tb.stationCount, tb.StationCapacity());
  EXPECT_GE(tb.viewPos, 0);
  EXPECT_LT(tb.viewPos, kViewRing);
  // Two rows at the end of the track table stay out of the count, however many positions were
  // stored.
  EXPECT_LE(tb.trackCount, kTrackRows - 2);
}

TEST(MainLoop, AnIdleMinuteCostsLittleCpu) {
  test::TestStation t;
  Configure(t);
  t.host.SetRunSeconds(60);
  const std::clock_t start = std::clock();
  RunStation(t.state, t.platform, {});
  // std::clock counts processor time, while the 60 seconds are those of the station's clock. A
  // loop that kept busy instead of yielding would go over the limit.
  const double cpuSec = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_GE(t.clock.Elapsed(), 60);
  EXPECT_LT(cpuSec, 0.5);
  EXPECT_GT(t.display.presents(), 10) << "the screen is shown while idle";
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// Lines skipped to catch up are counted, and the log says so once for the
// burst, with the port's name, when the port has caught up.
TEST(MainLoop, ACatchUpBurstIsLoggedOnceWithThePortsName) {
  test::TestStation t;
  std::vector<std::string> notices;
  t.serial.SetNotice([&](const std::string& text) { notices.push_back(text); });
  t.state.settings.tncPresent = -1;
  t.state.settings.tncPortName = "COM1:";
  OpenChannels(t.state, t.platform);
  LineHandlingOnly(t);
  // Past the catch-up backlog by a hundred lines.
  constexpr int kLength = 1000;
  const int total = static_cast<int>(kCatchUpBacklog / kLength) + 100;
  std::string burst;
  for (int i = 0; i < total; ++i) {
    std::string l = "FILL" + std::to_string(i % 100) + ">APRS:>busy ";
    l.resize(kLength - 1, 'x');
    burst += l + "\r";
  }
  t.serial.Feed(1, burst);
  for (int i = 0; i < 20; ++i) MainLoopPass(t.state, t.platform);
  const std::int64_t skipped = t.state.loop.drops.Of(DropReason::kCatchUp);
  EXPECT_GT(skipped, 0);
  EXPECT_EQ(t.state.loop.rxLines + skipped, total);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "COM1: " + std::to_string(skipped) +
                            " lines skipped undecoded to catch up with the input");
}

}  // namespace
}  // namespace kivo
