// The internet server's connect-time burst goes into the table quickly, but a
// station heard twice in it still has one row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/station_table.h"
#include "headless_home.h"
#include "support/main_loop_run.h"

namespace kivo {
namespace {

std::string Call(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "K%dAB", i);
  return buf;
}

TEST(BurstLookup, AStationHeardTwiceInTheBurstKeepsOneRow) {
  test::TestStation t;
  ConfigImage image = test::BostonStation(false, "Internet station");
  image.settings.telnetPresent = -1;
  image.settings.telnetPortName = "COM2:";
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  // Past the internet terminal that opens at start, onto the map.
  t.keys.Type("{Wait 2}{Esc}");
  t.RunFor(4);
  ASSERT_TRUE(t.state.tables.fastAddSet) << "the terminal opened the burst's window";
  constexpr int kCalls = 150;
  std::string burst;
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= kCalls; ++i) {
      burst += Call(i) + ">APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-Round " +
               std::to_string(round) + "\r\n";
    }
  }
  t.serial.Feed(2, burst);
  const std::string last = Call(kCalls);
  test::RunPassesUntil(
      t.state, t.platform, t.clock,
      [&] {
        const int row = test::StationRow(t.state, last);
        return row > 0 && t.state.tables.stationRecord[row].Trimmed().find("Round 1") !=
                              std::string_view::npos;
      },
      60);
  ASSERT_TRUE(InFastAddWindow(t.state, t.clock)) << "all of it heard inside the window";
  // Each call in one row (the satellites the station tracks have rows of their own).
  int burstRows = 0;
  for (int r = 1; r <= t.state.tables.stationCount; ++r) {
    const std::string_view call = t.state.tables.stationRecord[r].Get(rec::kCall);
    if (call.find("AB ") != std::string_view::npos) ++burstRows;
  }
  EXPECT_EQ(burstRows, kCalls);
  for (int i = 1; i <= kCalls; i += 37) {
    SCOPED_TRACE(Call(i));
    const int row = test::StationRow(t.state, Call(i));
    ASSERT_GT(row, 0);
    EXPECT_NE(t.state.tables.stationRecord[row].Trimmed().find("Round 1"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace kivo
