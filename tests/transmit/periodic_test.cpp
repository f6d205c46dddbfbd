#include "transmit/periodic.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "decode/beacons.h"
#include "maps/map_index.h"
#include "station/periodic_pass.h"
#include "tx_fixture.h"

namespace kivo {
namespace {

TEST(BeaconScheduler, MidnightRestartsEveryScheduleAtItsStep) {
  test::TxStation s;
  s.t.clock.Set("2026-01-01T23:59:58");
  State& st = s.st;
  st.settings.xmtEnabled = 0;  // only the restart is looked at here
  st.settings.telnetPresent = 0;
  st.settings.statusInterval = 600;
  st.settings.positInterval = 300;
  // 23:59:58 is second 86398, so this due time is 86898. The day ends at 86400, and without the
  // restart the clock would never reach it.
  st.transmit.statusDue = s.Now() + 500;
  st.transmit.positDue = s.Now() + 200;
  st.tables.outgoingInterval[1] = 30;
  st.tables.outgoingDueTime[1] = 86000;
  st.tables.stationCount = 1;
  st.tables.stationTxStep[1] = 100;
  st.tables.stationDueTime[1] = 86300;
  BeaconScheduler(st, s.p);
  EXPECT_DOUBLE_EQ(st.transmit.statusDue, s.Now() + 500);  // before midnight nothing moves
  s.Wait(4);
  // The clock has wrapped to about second 2. If it had not, the checks below would say nothing
  // about midnight.
  ASSERT_LT(s.Now(), 10);
  BeaconScheduler(st, s.p);
  // Schedules restart from midnight itself, not from the current second: 600 and not 602. The
  // outgoing and station rows below do the same with their own steps, 30 and 100.
  EXPECT_DOUBLE_EQ(st.transmit.statusDue, 600);
  EXPECT_DOUBLE_EQ(st.transmit.positDue, 300);
  EXPECT_FLOAT_EQ(st.tables.outgoingDueTime[1], 30);
  EXPECT_FLOAT_EQ(st.tables.stationDueTime[1], 100);
}

TEST(BeaconScheduler, NothingGoesWithoutTransmitterOrInternet) {
  test::TxStation s;
  s.st.settings.xmtEnabled = 0;
  s.st.settings.telnetPresent = 0;
  s.st.transmit.positDue = s.Now() - 1;
  s.st.transmit.statusDue = s.Now() - 1;
  // A pending command is used up by the pass even when there is no way to send anything.
  s.st.screen.lastCommand = "X";
  BeaconScheduler(s.st, s.p);
  EXPECT_TRUE(s.serial.writes.empty());
  EXPECT_EQ(s.st.screen.lastCommand, "");
}

TEST(PeriodicPass, OneShotLeavesAboutThirtySecondsLater) {
  test::TxStation s;
  s.st.settings.xmtEnabled = 0;
  s.st.settings.telnetPresent = 0;
  s.st.settings.xmtEnabled = -1;
  // 1e9 lies beyond the last second of a day, so the station's own position and status stay off
  // the channel and only the one-shot can appear there.
  s.st.transmit.positDue = s.st.transmit.statusDue = 1e9;
  QueueOneShot(s.st, ":W1AW     :ack12");
  int passes = 0;
  // The limit of 20 passes ends the loop if the one-shot never leaves.
  while (s.serial.Texts(1).empty() && passes < 20) {
    PeriodicPass(s.st, s.p);
    ++passes;
    s.Wait(5);
  }
  EXPECT_EQ(passes, 6);  // 1 + 5 x 6 = 31 > 30: about 30 s later
  EXPECT_EQ(s.serial.Texts(1), std::vector<std::string>{":W1AW     :ack12"});
  EXPECT_EQ(s.st.transmit.oneShotCount, 0);
}

TEST(PeriodicPass, HourTickOnTheFirstPassAndTickLines) {
  test::TxStation s;
  s.st.settings.xmtEnabled = 0;
  s.st.settings.telnetPresent = 0;
  State& st = s.st;
  // The newest mail row is an ordinary line, so the first tick must open a new row, 4, and leave
  // row 3 alone.
  st.tables.mailRingPos = 3;
  st.tables.mailRing[3].Set("W1AW>N0CALL: hello");
  PeriodicPass(st, s.p);  // blank hour labels: one shift at noon
  // The hour is stored as one character, shifted by 32 to make it printable: noon is 32 + 12 = 44.
  EXPECT_EQ(st.tables.stationHeard[0].At(1), static_cast<char>(32 + 12));
  EXPECT_EQ(st.tables.mailRingPos, 4);
  EXPECT_EQ(st.tables.mailRing[4].Trimmed(), "TIME * TICK:01-01-2026 12:00:00");
  PeriodicPass(st, s.p);  // same hour: no tick
  EXPECT_EQ(st.tables.mailRingPos, 4);

  // HourTick is called directly here, which goes round the same-hour check of PeriodicPass. The
  // first call finds a single tick in row 4 and adds row 5; the second finds two in a row and
  // rewrites row 5. A quiet channel therefore can't push mail out of the ring with ticks.
  HourTick(st, s.p);
  HourTick(st, s.p);
  s.Wait(61);
  HourTick(st, s.p);
  // Two tick lines in a row: the newer one is kept up to date.
  EXPECT_EQ(st.tables.mailRingPos, 5);
  // The 29 characters end after "12:01:", so the seconds, which depend on time spent in the calls,
  // are not compared.
  EXPECT_EQ(st.tables.mailRing[5].Get(1, 29), "TIME * TICK:01-01-2026 12:01:");
  EXPECT_EQ(st.tables.mailRing[4].Trimmed(), "TIME * TICK:01-01-2026 12:00:00");
}

TEST(PeriodicPass, AlarmSoundsEveryPassCentresOnce) {
  test::TxStation s;
  ReadMapIndex(s.st, s.p);  // as start-up does: centring on the alarm draws the new view
  s.st.settings.xmtEnabled = 0;
  s.st.settings.telnetPresent = 0;
  s.st.tables.stationCount = 7;
  // Degrees and minutes become decimal degrees: 4130.00N is 41 + 30/60 = 41.5, and 07240.00W is 72
  // + 40/60 = 72.6667. West counts as positive inside the program.
  s.st.tables.stationRecord[7].Set("W1AW-9    /011200z4130.00N/07240.00W>");
  s.st.tables.alarmStation = 7;
  PeriodicPass(s.st, s.p);
  EXPECT_NEAR(s.st.settings.centerLat, 41.5, 1e-4);
  EXPECT_NEAR(s.st.settings.centerLon, 72.6667, 1e-4);
  const std::size_t tones = s.t.speaker.tones().size();
  EXPECT_GT(tones, 0u);
  // The operator looks elsewhere: the alarm goes on sounding, the view stays.
  s.st.settings.centerLat = 40;
  for (int i = 0; i < 2; ++i) {
    s.Wait(1.2);  // the round before has played
    PeriodicPass(s.st, s.p);
  }
  // The first pass and the two in the loop each sound one full round, whatever number of tones a
  // round has.
  EXPECT_EQ(s.t.speaker.tones().size(), 3 * tones);
  EXPECT_FLOAT_EQ(s.st.settings.centerLat, 40);
}

TEST(PeriodicPass, InternetWatchdogReconnectsAfter21SilentPeriods) {
  test::TxStation s;
  s.st.settings.xmtEnabled = 0;
  // The watchdog's login line comes from the saved paths, so without this row there would be no
  // CONNECT text to count below.
  s.st.settings.savedPaths[3] = "CONNECT APRS";
  s.st.transmit.positDue = s.st.transmit.statusDue = 1e9;
  // The silence is measured from this moment, and nothing is fed to the internet port afterwards.
  s.st.loop.lastDataTime = s.Now();
  const double start = s.Now();
  auto reconnects = [&s] {
    int n = 0;
    for (const std::string& line : s.serial.Texts(2)) n += line.rfind("CONNECT APRS", 0) == 0;
    return n;
  };
  while (reconnects() == 0 && s.Now() - start < 400) {
    PeriodicPass(s.st, s.p);
    // Two passes of 5.5 s make one count of 11 s, and 21 counts come to about 231 s, inside the
    // 200 to 250 checked below.
    s.Wait(5.5);  // a count every 11 s
  }
  EXPECT_EQ(reconnects(), 1);
  EXPECT_TRUE(s.st.net.loginPending);
  EXPECT_GT(s.Now() - start, 200);  // 21 silent periods
  EXPECT_LT(s.Now() - start, 250);
  // The count starts again at zero, so a further reconnect needs a whole new run of silent
  // periods.
  EXPECT_EQ(s.st.transmit.deadCount, 0);
}

TEST(PeriodicPass, LogSaveRequestIsServed) {
  test::TxStation s;
  s.st.settings.logEnabled = -1;
  // One line of traffic gives the log something to hold before the save is asked for.
  AddTraffic(s.st, s.p, "W1AW>APRS:>first");
  s.st.tables.logSaveRequest = true;
  PeriodicPass(s.st, s.p);
  // The pass clears the request when it serves it; left set, it would ask for a save again on the
  // next pass.
  EXPECT_FALSE(s.st.tables.logSaveRequest);
  std::vector<std::string> names;
  ASSERT_EQ(s.t.files.List("LOGS\\*.LOG", names), 0);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(s.st.transmit.bandFactor, 1);
}

TEST(XmtCommand, RateLimit) {
  test::TxStation s;
  s.st.transmit.statusDue = 1e9;
  s.t.keys.Type("S");
  XmtCommand(s.st, s.p);
  ASSERT_EQ(s.serial.Texts(1).size(), 1u);  // forced, though not due
  s.Wait(8);
  s.t.keys.Type("S");
  XmtCommand(s.st, s.p);  // 8 seconds: refused
  EXPECT_EQ(s.serial.Texts(1).size(), 1u);
  // The text shows 8 minus the seconds gone by. At exactly 8 it says 0 and the command is still
  // refused, so the limit is more than 8 seconds.
  EXPECT_EQ(XmtRefusedText(8),
            " XMT aborted.  You are transmitting too rapidly.  (Wait 0  secs)...");
  EXPECT_EQ(XmtRefusedText(3),
            " XMT aborted.  You are transmitting too rapidly.  (Wait 5  secs)...");
  // This try comes 9.2 s after the accepted one but only 1.2 s after the refused one, so a refusal
  // must not restart the wait.
  s.Wait(1.2);
  s.t.keys.Type("S");
  XmtCommand(s.st, s.p);  // 9 seconds after the first: accepted
  EXPECT_EQ(s.serial.Texts(1).size(), 2u);
}

TEST(XmtCommand, LastAckGoesOnTheNextPass) {
  test::TxStation s;
  s.st.transmit.positDue = s.st.transmit.statusDue = 1e9;
  QueueOneShot(s.st, ":W1AW     :ack3");
  // L makes the queued ack due for the next pass in place of its usual wait of about 30 s.
  // XmtCommand itself writes nothing.
  s.t.keys.Type("L");
  XmtCommand(s.st, s.p);
  s.st.screen.lastCommand.clear();  // as the key dispatch ends
  EXPECT_TRUE(s.serial.Texts(1).empty());
  PeriodicPass(s.st, s.p);
  EXPECT_EQ(s.serial.Texts(1), std::vector<std::string>{":W1AW     :ack3"});
}

// Longitude changes sign on the way out, because west is positive inside and negative in the
// query. Decimals are cut, not rounded: 33.8688 gives 33.86. Latitude fills 6 places and longitude
// 7, and a call is padded to 9 characters, which the message format needs before its second colon.
TEST(Query, Texts) {
  EXPECT_EQ(RadiusQuery(38.95, 76.5, 64), "?APRS? 38.95,-76.5  , 64");
  EXPECT_EQ(RadiusQuery(-33.8688, -151.2093, 100), "?APRS?-33.86, 151.20, 100");
  EXPECT_EQ(DirectedQuery("W1AW", "P", ""), ":W1AW     :?APRSP");
  EXPECT_EQ(DirectedQuery("W1AW", "D", ""), ":W1AW     :?APRSD");
  EXPECT_EQ(DirectedQuery("W1AW", "H", "k1abc"), ":W1AW     :?APRSH K1ABC");
  EXPECT_EQ(DirectedQuery("W1AW", "", ""), ":W1AW     :?APRS?");
}

TEST(QueryCommand, RadiusOrCallAndSentOnTheNextPass) {
  const struct {
    const char* keys;
    int hf;
    const char* want;
  } kCases[] = {
      {"{Enter}", 0, "?APRS? 38.95,-76.5  , 64"},
      {"{Enter}", -1, "?APRS? 38.95,-76.5  , 4096"},
      {"100{Enter}", 0, "?APRS? 38.95,-76.5  , 100"},
      {"w1aw{Enter}P", 0, ":W1AW     :?APRSP"},
      {"W1AW{Enter}Hk1abc{Enter}", 0, ":W1AW     :?APRSH K1ABC"},
      {"W1AW{Enter}{Enter}", 0, ":W1AW     :?APRS?"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TxStation s;
    s.st.settings.hfBand = c.hf;
    s.st.transmit.positDue = s.st.transmit.statusDue = 1e9;
    s.st.view.cursorLat = 38.95f;
    s.st.view.cursorLon = 76.5f;
    s.t.keys.Type(c.keys);
    QueryCommand(s.st, s.p);
    EXPECT_EQ(s.st.tables.stationHeard[s.st.tables.HeardRows() - 1].At(1), '!');
    EXPECT_TRUE(s.serial.writes.empty());  // not at once
    s.st.screen.lastCommand.clear();
    PeriodicPass(s.st, s.p);
    EXPECT_EQ(s.serial.Texts(1), std::vector<std::string>{c.want});
  }
}

}  // namespace
}  // namespace kivo
