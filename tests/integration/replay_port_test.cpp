// The headless program hears captures through the port map's REPLAY entries;
// what it heard shows in its state dump.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

ConfigImage StationConfig(bool internet) {
  ConfigImage image = test::BostonStation(true, "Replay station");
  image.settings.telnetPresent = internet ? -1 : 0;
  image.settings.telnetPortName = "COM2:";
  return image;
}

const std::vector<std::string> kRadio = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike",
    "KB1WX>APRS,TCPIP*:>Weather desk open",
    "N1ABC>APRS:!4210.00N/07130.00W-Framingham",
};

const std::vector<std::string> kInternet = {
    "W2NET>APRS,TCPIP*:!4040.00N/07400.00W-New York gate",
    "K2NET-5>APRS,TCPIP*:=4100.00N/07330.00W>Westchester",
    "W2STA>APRS,TCPIP*:>Net status",
    "N2NET>APRS,TCPIP*:!4030.00N/07420.00W-Jersey",
};

// One line every ten seconds, from the end of the TNC's set-up.
constexpr const char* kPace = "0.1";

std::vector<std::string> HeardLines(const test::StateDump& dump) {
  std::vector<std::string> view;
  for (const std::string& row : dump.Rows("ViewBuffer")) {
    if (!row.empty()) view.push_back(row);
  }
  return view;
}

// The station table's calls, without the satellites the tracker adds on
// every periodic pass (symbol "/0" at 999999 feet).
std::vector<std::string> GroundCalls(const test::StateDump& dump) {
  std::vector<std::string> calls;
  for (const std::string& row : dump.Rows("StationRecord")) {
    if (row.find("0/A=999999") != std::string::npos) continue;
    std::string call = row.substr(0, 9);
    while (!call.empty() && call.back() == ' ') call.pop_back();
    calls.push_back(call);
  }
  std::sort(calls.begin(), calls.end());
  return calls;
}

std::vector<std::string> StatusCalls(const test::StateDump& dump) {
  std::vector<std::string> calls;
  for (const std::string& row : dump.Rows("StatusTable")) {
    std::string call = row.substr(0, 9);
    while (!call.empty() && call.back() == ' ') call.pop_back();
    calls.push_back(call);
  }
  return calls;
}

TEST(ReplayPort, HeardLinesReachViewBufferAndTables) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/CAPTURE.TXT", kRadio);
  home.Write("SYSTEM/PORTS.SYS",
             std::string("COM1: REPLAY LOGS\\CAPTURE.TXT ") + kPace + "\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"--run-seconds", "50", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(HeardLines(dump), kRadio);
  EXPECT_EQ(dump.values.at("ViewPos"), "4");

  // Positions make station rows; the status-only sender has a status row only.
  EXPECT_EQ(GroundCalls(dump), (std::vector<std::string>{"K1KIV", "N1ABC", "N1XYZ-9", "W1AW"}));
  EXPECT_EQ(StatusCalls(dump), (std::vector<std::string>{"K1KIV", "KB1WX"}));
  EXPECT_NE(dump.Row("StatusTable", 1).find(">Weather desk open"), std::string::npos);
  EXPECT_NE(dump.Rows("StationRecord").size(), 4u) << "the satellites are shown too";
}

// The dump counts every line read, and of them those with a header the
// decoder could read: a feed's losses show against what it sent.
TEST(ReplayPort, DumpCountsLinesReadAndDecoded) {
  test::HeadlessHome home;
  std::vector<std::string> lines = kRadio;
  lines.insert(lines.begin() + 2, "line noise without any header");
  lines.push_back("N1ABC:no arrow in this header");
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS",
             std::string("COM1: REPLAY LOGS\\CAPTURE.TXT ") + kPace + "\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"--run-seconds", "70", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  ASSERT_EQ(HeardLines(dump).size(), lines.size());
  EXPECT_EQ(dump.values.at("RxLines"), "6");
  EXPECT_EQ(dump.values.at("RxDecoded"), "4");
}

// Every line read and not stored is counted under its reason.
TEST(ReplayPort, DumpNamesWhyLinesWereNotStored) {
  test::HeadlessHome home;
  std::vector<std::string> lines = kRadio;
  lines.insert(lines.begin() + 1, "line noise without any header");
  lines.push_back("N1ABC>XYZZY:>a destination no APRS station uses");
  lines.push_back("N1ABC>APRS:>" + std::string(600, 'x'));
  lines.push_back("N1ABC:no arrow in this header");
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS",
             std::string("COM1: REPLAY LOGS\\CAPTURE.TXT ") + kPace + "\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"--run-seconds", "100", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("RxLines"), "8");
  EXPECT_EQ(dump.values.at("RxDecoded"), "4");
  const struct {
    const char* key;
    const char* count;
  } kCases[] = {
      {"RxDropped.badHeader", "2"}, {"RxDropped.notAprs", "1"}, {"RxDropped.tooLong", "1"},
      {"RxDropped.filtered", "0"},  {"RxDropped.catchUp", "0"}, {"RxDropped.ownEcho", "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(dump.values.count(c.key));
    EXPECT_EQ(dump.values.at(c.key), c.count);
  }
}

// With a TNC and an internet link both replaying, the loop polls them in
// turn: lines that arrive at the same moment are taken one from each.
TEST(ReplayPort, BothChannelsAreHeardInTurn) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/RADIO.TXT", kRadio);
  home.WriteLines("LOGS/NET.TXT", kInternet);
  home.Write("SYSTEM/PORTS.SYS", std::string("COM1: REPLAY LOGS\\RADIO.TXT ") + kPace +
                                     "\nCOM2: REPLAY LOGS\\NET.TXT " + kPace + "\n");
  home.WriteConfig(StationConfig(true));
  // Esc leaves the terminal the internet link opens at start-up.
  ASSERT_EQ(home.Run({"--run-seconds", "50", "--keys", "{Wait 1}{Esc}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  const std::vector<std::string> heard = HeardLines(dump);
  ASSERT_EQ(heard.size(), 8u);
  for (size_t i = 0; i < 4; ++i) {
    const std::vector<std::string> pair = {heard[2 * i], heard[2 * i + 1]};
    EXPECT_NE(std::find(pair.begin(), pair.end(), kRadio[i]), pair.end()) << i;
    EXPECT_NE(std::find(pair.begin(), pair.end(), kInternet[i]), pair.end()) << i;
  }
  EXPECT_EQ(GroundCalls(dump), (std::vector<std::string>{"K1KIV", "K2NET-5", "N1ABC", "N1XYZ-9",
                                                         "N2NET", "W1AW", "W2NET"}));
}

// e.g. "T0007>APRS:!4210.00N/07100.07W-line 1207": every line news.
std::string Numbered(int n) {
  const int call = n % 200;
  char line[96];
  std::snprintf(line, sizeof line, "T%04d>APRS:!42%02d.00N/0710%d.%02dW-line %d", call,
                10 + call % 40, call % 10, call % 100, n);
  return line;
}

// The recording begins when the TNC is set up: nothing of its start is lost.
TEST(ReplayPort, ACapturesFirstLineIsHeard) {
  test::HeadlessHome home;
  std::vector<std::string> lines = {"W1FST>APRS:!4221.00N/07103.60W-the first line"};
  for (int i = 1; i < 60; ++i) lines.push_back(Numbered(i));
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 5\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"--run-seconds", "30", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("RxLines"), "60");
  const std::vector<std::string> calls = GroundCalls(dump);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "W1FST"), calls.end());
}

// A recording played faster than the station decodes waits for it: every
// line is read, none skipped to catch up.
TEST(ReplayPort, AFlatOutReplayIsReadWhole) {
  constexpr int kLines = 12000;
  test::HeadlessHome home;
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(Numbered(i));
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 1000000\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"--run-seconds", "40", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("RxLines"), std::to_string(kLines));
  EXPECT_EQ(dump.values.at("RxDropped.catchUp"), "0");
  const std::vector<std::string> heard = HeardLines(dump);
  EXPECT_NE(std::find(heard.begin(), heard.end(), lines.back()), heard.end());
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// An idle minute on the simulated clock, start-up included.
TEST(ReplayPort, IdleMinuteCostsLittleCpu) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/EMPTY.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\EMPTY.TXT\nCOM2: NET\n");
  home.WriteConfig(StationConfig(false));
  const double before = CpuSeconds();
  ASSERT_EQ(home.Run({"--run-seconds", "60", "--keys", "{Wait 1}"}), 0);
  const double used = CpuSeconds() - before;
  RecordProperty("cpu_seconds", std::to_string(used));
  EXPECT_LT(used, 0.5);
}

}  // namespace
}  // namespace kivo
