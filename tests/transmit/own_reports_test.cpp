/*
 * Checks what the station sends about itself and its objects, when it sends it, and how the
 * operator changes it. Most tests set a due time in the state, run one pass of SendPosit,
 * SendStatus or ObjectPass, then compare the text that reached the test serial port and the due
 * time left behind. The entry tests queue keystrokes first and then run the prompt that reads
 * them, so the keys must be typed in the order the prompts ask.
 */
#include "transmit/own_reports.h"

#include <gtest/gtest.h>

#include "decode/status.h"
#include "transmit/periodic.h"
#include "tx_fixture.h"

namespace kivo {
namespace {

// Columns count from 1: the name fills 1 to 10, the type character is 11, the time stamp 12 to 18,
// latitude 19 to 26, the table 27, longitude 28 to 36, the symbol 37, course and speed 38 to 44,
// and the comment starts at 45.
constexpr const char* kOwn = "N0CALL    @011200z4903.50N/07201.75W-000/000";

// A report carries its time stamp when the station moves or when its comment ends in one of the
// listed suffixes, matched with case: "U2k" counts and "u2k" does not. A speed that is not all
// digits, such as "0%5", does not count as motion.
TEST(PositReport, FormByMotionAndSuffix) {
  const struct {
    const char* name;
    const char* tail;  // columns 37 on
    bool stamped;
  } kCases[] = {
      {"stationary", "-000/000Home QTH", false},      {"moving", ">090/005Mobile", true},
      {"speed with %", ">090/0%5Mobile", false},      {"power-height-gain", "-PHG5130Home", false},
      {"weather U2k", "_000/000Peet Bros U2k", true}, {"weather UII", "_000/000UII", true},
      {"weather Dvs", "-000/000Davis Dvs", true},     {"weather Max", "_000/000Max", true},
      {"part of the list", "-000/000 I U", true},  // the suffix is found inside the list
      {"manual weather", "_000/000manual", true},     {"manual weather W", "W000/000manual", true},
      {"manual other", "-000/000manual", false},      {"suffix case", "_000/000u2k", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Record80 own(std::string("N0CALL    @010000z4903.50N/07201.75W") + c.tail);
    const PositReport r = MakePositReport(own, "021530z");
    EXPECT_EQ(r.plain, !c.stamped);
    if (c.stamped) {
      // "@" and the seven stamp characters come first, so the latitude starts at character 9. The
      // stamp is the one already in the record, not the time passed in.
      EXPECT_EQ(r.latOffset, 9);
      EXPECT_EQ(r.text.substr(0, 8 + 8), "@010000z4903.50N");
    } else {
      // Just "=" comes before the latitude, so it starts at character 2.
      EXPECT_EQ(r.latOffset, 2);
      EXPECT_EQ(r.text.substr(0, 9), "=4903.50N");
      EXPECT_EQ(own.Get(11, 8), "@021530z");  // a fresh stamp in the record
    }
    // Taken from latOffset, both forms must give the same 19 characters: 8 of latitude, the table,
    // 9 of longitude and the symbol.
    EXPECT_EQ(r.text.substr(static_cast<std::size_t>(r.latOffset - 1), 19),
              std::string("4903.50N/07201.75W") + c.tail[0]);
  }
}

TEST(PositReport, WhatCountsAsAChange) {
  Record80 own(std::string(kOwn) + "Home QTH");
  const std::string last = MakePositReport(own, "011200z").text;
  const struct {
    const char* name;
    int col;
    const char* text;
    bool changed;
  } kCases[] = {
      {"course and speed", 38, "270/000", false},
      {"time stamp", 12, "020000z", false},
      {"comment", 45, "Portable", true},
      {"latitude", 19, "4903.51N", true},
      {"symbol", 37, ">", true},
      {"table", 27, "\\", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case edits its own r, so one change does not carry over into the next. Course and speed
    // differ in the report text yet do not count, since a turning station would otherwise restart
    // its back-off with each report.
    Record80 r = own;
    r.Put(c.col, c.text);
    const PositReport now = MakePositReport(r, "011200z");
    EXPECT_EQ(PositChanged(now.text, last, now.latOffset), c.changed);
  }
}

// Calls SendPosit on every tick for a while and gives the times the TNC got a position.
std::vector<double> PositTimes(test::TxStation& s, double seconds) {
  std::vector<double> out;
  const double until = s.t.clock.Elapsed() + seconds;
  // Lines(1) gives the whole log on each pass, so seen marks how much has been taken. It starts at
  // 0, which means that lines sent before the call are returned too.
  std::size_t seen = 0;
  while (s.t.clock.Elapsed() < until) {
    SendPosit(s.st, s.p);
    const auto lines = s.serial.Lines(1);
    for (; seen < lines.size(); ++seen) out.push_back(lines[seen].at);
    s.t.host.Yield();
  }
  return out;
}

TEST(SendPosit, BacksOffFromAChange) {
  test::TxStation s;
  s.st.transmit.positDue = s.Now() + 2;
  // Ten reports fit into 3500 s: the first at 2 s and the tenth at about 3402 s, after the nine
  // gaps below.
  const std::vector<double> times = PositTimes(s, 3500);
  const double want[] = {9.6, 20.24, 40.46, 78.86, 151.8, 290.5, 554.0, 1054.5, 1200};
  ASSERT_GE(times.size(), 10u);
  // PositTimes has moved the clock on by 3500 s, so subtracting that gives back the starting time.
  EXPECT_NEAR(times[0] - (s.Now() - 3500), 2, 0.1);
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(times[i + 1] - times[i], want[i], 0.1);
  }
  EXPECT_EQ(s.serial.Texts(1)[0], "=4903.50N/07201.75W-000/000Home QTH");
}

TEST(SendPosit, CommentChangeRestartsTheFastEndButCourseDoesNot) {
  test::TxStation s;
  s.st.transmit.positDue = s.Now();
  s.Wait(0.1);
  PositTimes(s, 200);  // several reports: the interval has grown
  const float grown = s.st.settings.positInterval;
  ASSERT_GT(grown, 100);
  s.st.tables.stationRecord[0].Put(38, "270/000");
  // Makes the report due at once, without waiting out the grown interval.
  s.st.transmit.positDue = s.Now() - 1;
  SendPosit(s.st, s.p);
  EXPECT_GT(s.st.settings.positInterval, grown);  // just the next back-off step
  s.st.tables.stationRecord[0].Put(45, "Portable");
  s.st.transmit.positDue = s.Now() - 1;
  SendPosit(s.st, s.p);
  EXPECT_NEAR(s.st.settings.positInterval, 9.6, 1e-4);
}

TEST(SendPosit, NoPositionNoPacketButTheScheduleRuns) {
  test::TxStation s;
  // All zeros stand for a position that was never entered.
  s.st.tables.stationRecord[0].Set("N0CALL    @000000z0000.00N/00000.00W/000/000");
  s.st.transmit.positDue = s.Now() - 1;
  SendPosit(s.st, s.p);
  EXPECT_TRUE(s.serial.writes.empty());
  EXPECT_GT(s.st.transmit.positDue, s.Now());
}

TEST(SendPosit, ForcedPassSendsWithoutMovingTheSchedule) {
  test::TxStation s;
  s.st.transmit.positDue = s.Now() + 500;
  // This value of lastCommand forces the pass: the report goes out although it is not due for
  // another 500 s.
  s.st.screen.lastCommand = "X";
  SendPosit(s.st, s.p);
  EXPECT_EQ(s.serial.Texts(1).size(), 1u);
  EXPECT_DOUBLE_EQ(s.st.transmit.positDue, s.Now() + 500);
}

TEST(SendStatus, SendsTheLineFromColumn18AndBacksOff) {
  test::TxStation s;
  s.st.transmit.statusDue = s.Now() - 1;
  s.st.settings.statusInterval = 8;
  SendStatus(s.st, s.p);
  // The name takes columns 1 to 10, the local stamp 11 to 16 and a blank 17, so the text sent
  // starts with the ">" in column 18.
  EXPECT_EQ(s.serial.Texts(1), std::vector<std::string>{">011200z Net tonight"});
  // 8 x 2.1 + 2 = 18.8 s.
  EXPECT_NEAR(s.st.transmit.statusDue - s.Now(), 18.8, 1e-3);
  SendStatus(s.st, s.p);  // not due
  EXPECT_EQ(s.serial.Texts(1).size(), 1u);
}

// Neither case may leave the status due, even on a forced pass. This differs from SendPosit, which
// in slave mode leaves its due time alone.
TEST(SendStatus, StartupTextAndSlaveModeSendNothingButAdvance) {
  const struct {
    const char* name;
    const char* status;
    int mode;
  } kCases[] = {
      {"startup", "N0CALL    011200 >011200z Startup", 0},
      {"slave", "N0CALL    011200 >011200z Net tonight", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TxStation s;
    s.st.tables.statusTable[0].Set(c.status);
    s.st.settings.stationMode = c.mode;
    s.st.transmit.statusDue = s.Now() - 1;
    s.st.screen.lastCommand = "X";
    SendStatus(s.st, s.p);
    EXPECT_TRUE(s.serial.writes.empty());
    EXPECT_GT(s.st.transmit.statusDue, s.Now());
  }
}

TEST(SendPosit, SlaveModeNeitherSendsNorAdvances) {
  test::TxStation s;
  s.st.settings.stationMode = -1;
  s.st.transmit.positDue = s.Now() - 1;
  // Saved before the call, as the point is that the past due time stays exactly as it was.
  const double due = s.st.transmit.positDue;
  SendPosit(s.st, s.p);
  EXPECT_TRUE(s.serial.writes.empty());
  EXPECT_DOUBLE_EQ(s.st.transmit.positDue, due);
}

// The character in column 11 decides: "+" is a live object and goes out as "*", "_" is a killed
// one and keeps its "_", and the "@" record is another station's and is not sent. The name shrinks
// from ten columns to nine in the packet.
TEST(ObjectPass, LiveAndKilledObjectsOnTheirOwnSchedules) {
  test::TxStation s;
  Tables& t = s.st.tables;
  t.stationCount = 3;
  t.stationRecord[1].Set("LEADER    +011200z4903.50N/07201.75W>000/000Event car");
  t.stationRecord[2].Set("W1AW      @011200z4100.00N/07200.00W-000/000");
  t.stationRecord[3].Set("GONE      _011200z4904.00N/07202.00W/000/000object");
  // Starts at 1 because record 0 is the station's own. All three records are due, so W1AW is left
  // out for its type and not for its schedule.
  for (int r = 1; r <= 3; ++r) {
    t.stationDueTime[static_cast<std::size_t>(r)] = static_cast<float>(s.Now() - 1);
    t.stationTxStep[static_cast<std::size_t>(r)] = 8;
  }
  const double start = s.Now();
  ObjectPass(s.st, s.p);
  EXPECT_EQ(s.serial.Texts(1),
            (std::vector<std::string>{"LEADER   *011200z4903.50N/07201.75W>000/000Event car",
                                      "GONE     _011200z4904.00N/07202.00W/000/000object"}));
  // 0.4 s between objects on VHF.
  const auto lines = s.serial.Lines(1);
  // The 0.4 s pause comes before the first object too, not just between two of them.
  EXPECT_NEAR(lines[0].at - start, 0.4, 0.1);
  EXPECT_NEAR(lines[1].at - lines[0].at, 0.4, 0.1);
  // The stored step is the whole number 16, while the due time below uses the unrounded 15.6.
  EXPECT_EQ(t.stationTxStep[1], 16);  // 8 x 1.7 + 2 = 15.6
  EXPECT_NEAR(t.stationDueTime[1] - lines[0].at, 15.6, 0.1);
  // After a pass that sent something, objectsDue holds the due time of the last object sent.
  // Record 1 went out 0.4 s earlier and falls due sooner, which the next pass finds. The tolerance
  // of 0.01 is small enough to tell the two apart.
  EXPECT_NEAR(s.st.transmit.objectsDue, t.stationDueTime[3], 0.01);
  EXPECT_EQ(s.st.transmit.objectsActive, -1);
  ObjectPass(s.st, s.p);  // nothing due: the pass finds the earliest
  EXPECT_EQ(s.serial.Texts(1).size(), 2u);
  EXPECT_NEAR(s.st.transmit.objectsDue, t.stationDueTime[1], 0.01);
}

TEST(ObjectPass, UplinksOffSendsNoObject) {
  test::TxStation s;
  s.st.tables.stationCount = 1;
  s.st.tables.stationRecord[1].Set("LEADER    +011200z4903.50N/07201.75W>000/000");
  s.st.settings.uplinksEnabled = 0;
  // Even a forced pass must not send the object while uplinks are off.
  s.st.screen.lastCommand = "X";
  ObjectPass(s.st, s.p);
  EXPECT_TRUE(s.serial.writes.empty());
  EXPECT_EQ(s.st.transmit.objectsActive, 0);
}

// The four entries run on one state, and each builds on what the one before left in the status
// line.
TEST(StatusEntry, TypedTextNoneAndEmpty) {
  test::TxStation s;
  s.st.tables.localStamp = "011305";
  s.st.tables.localStampSp = "011305 ";
  s.st.tables.zuluStamp = "011805z";
  s.t.keys.Type("Meeting at 8pm{Enter}");
  StatusEntry(s.st, s.p);
  // The local stamp goes in front of the ">" and the zulu stamp after it. An interval of 8 with
  // the status due now sends the new text at once and then backs off from the fast end.
  EXPECT_EQ(s.st.tables.statusTable[0].Trimmed(), "N0CALL    011305 >011805z Meeting at 8pm");
  EXPECT_FLOAT_EQ(s.st.settings.statusInterval, 8);
  EXPECT_DOUBLE_EQ(s.st.transmit.statusDue, s.Now());

  // A value other than 8, so that an entry which wrongly restarted the schedule would show.
  s.st.settings.statusInterval = 300;
  s.t.keys.Type("{Enter}");
  StatusEntry(s.st, s.p);  // empty: nothing changes
  EXPECT_EQ(s.st.tables.statusTable[0].Trimmed(), "N0CALL    011305 >011805z Meeting at 8pm");
  EXPECT_FLOAT_EQ(s.st.settings.statusInterval, 300);

  s.t.keys.Type("none{Enter}");
  StatusEntry(s.st, s.p);
  EXPECT_EQ(s.st.tables.statusTable[0].Trimmed(), "N0CALL    011305 >011805z");
  // Column 27 is where the typed text starts; a blank there shows that "none" erased the old
  // message and kept the stamps.
  EXPECT_EQ(s.st.tables.statusTable[0].At(27), ' ');

  // With the station locked, the typed text is dropped and the line stays as it was.
  s.st.settings.locked = -1;
  s.t.keys.Type("Changed{Enter}");
  StatusEntry(s.st, s.p);
  EXPECT_EQ(s.st.tables.statusTable[0].Trimmed(), "N0CALL    011305 >011805z");
}

TEST(PositionEntry, AcceptsLeadingZerosAndRepromptsOtherwise) {
  test::TxStation s;
  std::string text = "4903.50N/07201.75W";
  s.t.keys.Type("3857.00N{Enter}07629.00W{Enter}");
  EXPECT_TRUE(PositionEntry(s.st, s.p, text));
  EXPECT_EQ(text, "3857.00N/07629.00W");

  // A longitude without its leading zero is refused and asked again.
  s.t.keys.Type("{Enter}7629.00W{Enter}{Enter}07629.00W{Enter}");
  // The text already holds 07629.00W from the first entry, so the result alone would not show a
  // refusal; the time spent does.
  const double before = s.t.clock.Elapsed();
  EXPECT_TRUE(PositionEntry(s.st, s.p, text));
  EXPECT_EQ(text, "3857.00N/07629.00W");
  EXPECT_GE(s.t.clock.Elapsed() - before, 4.0);  // the 4-second wait after the message
}

TEST(PositionEntry, TypedCoordinatesBecomeTheirFieldsOrAreRefused) {
  const struct {
    const char* typed;
    bool latitude;
    const char* field;  // "" when refused
  } kCases[] = {
      {"3857.00N", true, "3857.00N"},
      {"3857.00S", true, "3857.00S"},
      {"3857.5", true, "3857.50N"},
      {"38.89", true, "3853.40N"},
      {"-38.89", true, "3853.40S"},
      {"38.89N", true, "3853.40N"},
      {"38.89S", true, "3853.40S"},
      {"90", true, "9000.00N"},
      {"0.5", true, "0030.00N"},
      {"07629.00W", false, "07629.00W"},
      {"-77.03", false, "07701.80W"},
      {"77.03W", false, "07701.80W"},
      {"77.03", false, "07701.80E"},
      {"180.0W", false, "18000.00W"},
      {"abc", true, ""},
      {"9999.99N", true, ""},
      {"-38.500N", true, ""},
      {"91", true, ""},
      {"3860.00N", true, ""},
      {"90.5", true, ""},
      {"38.89W", true, ""},
      {"3.8.8", true, ""},
      {"", true, ""},
      {"7629.00W", false, ""},
      {"180.5", false, ""},
      {"18100.00E", false, ""},
      {"-77.03E", false, ""},
      {"abcW", false, ""},
  };
  for (const auto& c : kCases) {
    // The second argument is the hemisphere shown so far. It does not apply to decimal degrees,
    // where the sign decides: "77.03" becomes east although W is passed.
    const std::optional<std::string> got =
        c.latitude ? LatitudeText(c.typed, 'N') : LongitudeText(c.typed, 'W');
    // A refusal is an empty optional, which value_or turns into "" to match the table.
    EXPECT_EQ(got.value_or(""), c.field) << c.typed;
  }
  // Degrees and minutes without a letter keep the hemisphere shown.
  EXPECT_EQ(LatitudeText("3857.00", 'S').value_or(""), "3857.00S");
  EXPECT_EQ(LongitudeText("07629.00", 'E').value_or(""), "07629.00E");
}

TEST(PositionEntry, RefusedAnswersAreAskedAgainAndChangeNothing) {
  const char* kRefused[] = {"abc", "9999.99N", "-38.500N", "91"};
  for (const char* bad : kRefused) {
    test::TxStation s;
    std::string text = "0000.00N/00000.00W";
    // The extra Enter keys answer the prompts that follow the refusal without giving a position,
    // so the entry ends and returns false.
    s.t.keys.Type(std::string(bad) + "{Enter}{Enter}{Enter}");
    EXPECT_FALSE(PositionEntry(s.st, s.p, text)) << bad;
    EXPECT_EQ(text, "0000.00N/00000.00W") << bad;
  }
  // A latitude alone leaves the longitude never entered.
  test::TxStation s;
  std::string text = "0000.00N/00000.00W";
  // The latitude is valid, but text must stay all zeros: a half entered position is not stored.
  s.t.keys.Type("38.89{Enter}{Enter}{Enter}{Enter}");
  EXPECT_FALSE(PositionEntry(s.st, s.p, text));
  EXPECT_EQ(text, "0000.00N/00000.00W");

  // The refused "abc" is followed directly by a good latitude, so asking again takes no extra key.
  // 0.03 x 60 = 1.8 minutes gives 07701.80W.
  s.t.keys.Type("abc{Enter}38.89{Enter}-77.03{Enter}");
  EXPECT_TRUE(PositionEntry(s.st, s.p, text));
  EXPECT_EQ(text, "3853.40N/07701.80W");
}

}  // namespace
}  // namespace kivo
