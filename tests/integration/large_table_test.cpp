// A station table sized at start for an internet feed: 5 000 stations heard
// through the real program, kept, saved on eXit and brought back with /B;
// the same backup at the old capacity keeps its newest stations and says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

constexpr int kStations = 5000;

std::string Call(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%05d", n);
  return buf;
}

// One position from each station, spread over New England, after the
// seconds that the TNC's initialisation takes (a status line, no station).
std::vector<std::string> Heard() {
  std::vector<std::string> lines(400, "W1AW>APRS:>Code practice at 2100");
  for (int n = 1; n <= kStations; ++n) {
    char line[96];
    std::snprintf(line, sizeof line, "%s>APRS:!%02d%02d.%02dN/0%02d%02d.%02dW-station %d",
                  Call(n).c_str(), 41 + n % 4, n % 60, n % 100, 70 + n % 3, (n * 7) % 60,
                  (n * 3) % 100, n);
    lines.push_back(line);
  }
  return lines;
}

std::set<std::string> CallsIn(const test::StateDump& dump) {
  std::set<std::string> calls;
  for (const std::string& row : dump.Rows("StationRecord")) {
    std::string call = row.substr(0, 9);
    call.erase(call.find_last_not_of(' ') + 1);
    calls.insert(call);
  }
  return calls;
}

class LargeTable : public testing::Test {
 protected:
  void SetUp() override {
    home.WriteLines("LOGS/CAPTURE.TXT", Heard());
    // 20 lines a second: the whole capture in 270 s of the simulated clock.
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 20\nCOM2: NET\n");
    home.WriteConfig(test::BostonStation(true, "Large table"));
  }
  test::HeadlessHome home;
};

TEST_F(LargeTable, FiveThousandStationsAreKeptSavedAndReloaded) {
  home.Write("SYSTEM/KIVO.INI", "; chosen for the internet feed\nstations = 20000\n");
  ASSERT_EQ(home.Run({"--run-seconds", "320", "--keys", "{Wait 1}{Wait 290}QX", "--dump-state",
                      home.File("heard.txt")}),
            0);
  const test::StateDump heard(home.Read("heard.txt"));
  // Every station heard has its row, beside the satellites the station
  // tracks and its own row 0.
  const int rows = static_cast<int>(heard.Rows("StationRecord").size());
  EXPECT_EQ(heard.values.at("StationCount"), std::to_string(rows - 1));
  EXPECT_GT(rows, kStations);
  const std::set<std::string> calls = CallsIn(heard);
  for (int n = 1; n <= kStations; ++n) ASSERT_TRUE(calls.count(Call(n))) << Call(n);

  // Reloaded at the same capacity (now from the command line): every station.
  ASSERT_EQ(home.Run({"/B", "--stations", "20000", "--run-seconds", "0", "--dump-state",
                      home.File("reloaded.txt")}),
            0);
  const test::StateDump reloaded(home.Read("reloaded.txt"));
  EXPECT_EQ(reloaded.values.at("StationCount"), heard.values.at("StationCount"));
  EXPECT_EQ(reloaded.Rows("StationRecord"), heard.Rows("StationRecord"));
  EXPECT_EQ(reloaded.Rows("StationPath"), heard.Rows("StationPath"));
  EXPECT_EQ(reloaded.Rows("StationHeard"), heard.Rows("StationHeard"));

  // The old capacity (the settings file gone): the newest 339 rows, in order.
  home.Write("SYSTEM/KIVO.INI", "");
  ASSERT_EQ(home.Run({"/B", "--run-seconds", "0", "--dump-state", home.File("small.txt"),
                      "--screenshot", home.File("small.png")}),
            0);
  if (const char* keep = std::getenv("KIVO_KEEP_SCREENSHOT")) {
    std::ifstream in(home.File("small.png"), std::ios::binary);
    std::ofstream(keep, std::ios::binary) << in.rdbuf();
  }
  const test::StateDump small(home.Read("small.txt"));
  EXPECT_EQ(small.values.at("StationCount"), "339");
  const std::vector<std::string> all = heard.Rows("StationRecord");
  const std::vector<std::string> kept = small.Rows("StationRecord");
  ASSERT_EQ(kept.size(), 340u);
  EXPECT_EQ(kept[0], all[0]) << "the own row";
  for (std::size_t i = 1; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i], all[all.size() - kept.size() + i]) << i;
  }
}

TEST(LargeTableOption, BadCapacitiesAreRefused) {
  const char* kBad[] = {"0", "19", "20001", "abc", "340.5", ""};
  for (const char* value : kBad) {
    SCOPED_TRACE(value);
    Options o;
    std::string why;
    EXPECT_NE(ParseOptions({"--stations", value}, o, why), 0);
    EXPECT_NE(why.find("--stations"), std::string::npos) << why;
  }
  Options o;
  std::string why;
  ASSERT_EQ(ParseOptions({"--stations=20000"}, o, why), 0) << why;
  EXPECT_EQ(o.stations, 20000);
  EXPECT_NE(HelpText().find("--stations N"), std::string::npos);
}

}  // namespace
}  // namespace kivo
