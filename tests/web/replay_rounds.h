#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "integration/headless_home.h"

namespace kivo::test {

// A recording the station's radio replays at 300 lines a second: a second of
// statuses first (the recording begins once the TNC is set up), then
// `rounds` reports of each of `stations` stations, the report of station 7
// in round 2 e.g. "T0007>APRS:!4230.00N/07100.07W-round 2".
struct ReplayRounds {
  int stations = 0;
  int rounds = 0;
  std::vector<std::string> lines;

  static constexpr double kSetUpSec = 10;  // the TNC's set-up, before the recording plays
  // Long enough to set up, play it all and end.
  double RunSeconds() const { return kSetUpSec + double(lines.size()) / 300 + 3; }

  ReplayRounds(const HeadlessHome& home, int stationCount, int roundCount)
      : stations(stationCount), rounds(roundCount) {
    for (int i = 0; i < 300; ++i) lines.push_back("FILL>APRS:>filler " + std::to_string(i));
    char line[96];
    for (int round = 0; round < rounds; ++round) {
      for (int s = 0; s < stations; ++s) {
        std::snprintf(line, sizeof line, "T%04d>APRS:!42%02d.00N/0710%d.%02dW-round %d", s,
                      10 + s % 40, round, s % 100, round);
        lines.push_back(line);
      }
    }
    home.WriteLines("LOGS/CAPTURE.TXT", lines);
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 300\nCOM2: NET\n");
  }

  // Every station's last report is in its row, and each was heard every round.
  void ExpectEveryReportHeard(const StateDump& dump) const {
    std::map<int, std::string> rows;
    for (const auto& [row, text] : dump.tables.at("StationRecord")) rows[row] = text;
    std::map<std::string, int> heard;
    for (const auto& [row, text] : dump.tables.at("StationHeard")) {
      const auto r = rows.find(row);
      if (r == rows.end() || r->second.rfind("T", 0) != 0) continue;
      heard[r->second.substr(0, 5)] = static_cast<unsigned char>(text[0]) - 32;
      EXPECT_NE(r->second.find("round " + std::to_string(rounds - 1)), std::string::npos)
          << r->second;
    }
    EXPECT_EQ(heard.size(), std::size_t(stations));
    for (const auto& [call, count] : heard) EXPECT_EQ(count, rounds) << call;
  }
};

}  // namespace kivo::test
