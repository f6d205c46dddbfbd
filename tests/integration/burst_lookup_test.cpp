// The internet server's connect-time burst goes into the table quickly, but a
// station heard twice in it still has one row.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The radio heard at a fast rate while the internet port's window is open:
// every call heard again and again keeps its one row.
TEST(BurstLookup, ARadioReplayBesideTheInternetPortKeepsOneRowACall) {
  test::HeadlessHome home;
  constexpr int kCalls = 200, kRounds = 39;
  std::vector<std::string> lines;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 1; i <= kCalls; ++i) {
      lines.push_back(Call(i) + ">APRS,WIDE1-1:!4903.50N/07201.75W-Round " + std::to_string(round));
    }
  }
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 300\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Radio and internet");
  image.settings.telnetPresent = -1;
  image.settings.telnetPortName = "COM2:";
  home.WriteConfig(image);
  ASSERT_EQ(home.Run({"--run-seconds", "45", "--keys", "{Wait 2}{Esc}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("RxDecoded"), std::to_string(kCalls * kRounds));
  std::map<std::string, int> rows;
  for (const auto& [row, text] : dump.tables.at("StationRecord")) {
    if (row > 0 && text.find("AB ") != std::string::npos) ++rows[text.substr(0, 9)];
  }
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kCalls));
  for (const auto& [call, n] : rows) EXPECT_EQ(n, 1) << call;
}

}  // namespace
}  // namespace kivo
