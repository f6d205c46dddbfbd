// What the operator asks the station for at the keyboard, seen from outside
// the headless program: the packets its TNC port writes and its state dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

struct Outcome {
  std::vector<std::string> sent;  // what reached the TNC
  test::StateDump dump{""};
};

Outcome RunWithKeys(const std::string& keys, const std::vector<std::string>& heard = {}) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/HEARD.TXT", heard);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\HEARD.TXT 0.1 LOGS\\TX.TXT\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Harbour watch", "Listening on 144.39"));
  EXPECT_EQ(
      home.Run({"--run-seconds", "60", "--keys", keys, "--dump-state", home.File("dump.txt")}), 0);
  return {test::SplitLines(home.Read("LOGS/TX.TXT")), test::StateDump(home.Read("dump.txt"))};
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

std::string Repeat(const std::string& key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

TEST(OperatorRequests, RadiusQueryGoesOutAroundTheCursor) {
  // Transmit on; ten steps north and ten west of the centre (42.35 N 71.06 W), one map
  // pixel each at 156.25 pixels to the degree; the longitude is cut to 7
  // characters as it comes.
  const std::string keys =
      "{Wait 20}CX" + Repeat("{Up}", 10) + Repeat("{Left}", 10) + "OQ{Enter}{Wait 10}";
  const Outcome run = RunWithKeys(keys);
  EXPECT_TRUE(Contains(run.sent, "?APRS? 42.67,-71.379, 64")) << run.dump.values.at("QueryText");
  // Without moving the cursor, the query is about the centre.
  const Outcome still = RunWithKeys("{Wait 20}CXOQ{Enter}{Wait 10}");
  EXPECT_TRUE(Contains(still.sent, "?APRS? 42.35,-71.06 , 64"))
      << still.dump.values.at("QueryText");
}

TEST(OperatorRequests, OwnStatusEntryIsStoredAsIfHeard) {
  const Outcome run = RunWithKeys("{Wait 20}IMSNet tonight on 147.06{Enter}{Wait 10}");
  const std::string own = run.dump.Row("StatusTable", 0);
  EXPECT_EQ(own.substr(0, 10), "K1KIV     ");
  EXPECT_EQ(own.substr(16, 2), " >");
  EXPECT_EQ(own.substr(25), " Net tonight on 147.06") << own;
  // Like a heard status it went into the traffic log, once.
  int logged = 0;
  for (const std::string& line : run.dump.Rows("TrafficLog")) logged += line == own;
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(run.dump.values.at("StatusInterval"), "8");
}

TEST(OperatorRequests, TncConnectNoticeOpensTheTerminal) {
  // A caller connects to the TNC: the terminal puts the TNC into converse
  // with him; Esc returns to the map.
  const Outcome run = RunWithKeys("{Wait 35}{Esc}", {"*** CONNECTED to N1CALL"});
  bool conversing = false;
  for (std::size_t i = 0; i + 1 < run.sent.size(); ++i) {
    if (run.sent[i].find("Echo ON") != std::string::npos && run.sent[i + 1] == "K") {
      conversing = true;
    }
  }
  EXPECT_TRUE(conversing);
}

}  // namespace
}  // namespace kivo
