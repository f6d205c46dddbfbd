// Half an hour of a beaconing station: what reaches the TNC, in which order
// and how far apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

constexpr double kRun = 1800;

ConfigImage BeaconConfig() {
  return test::BostonStation(true, "Harbour watch", "Listening on 144.39");
}

// The CONTROLS menu's Xmt switch, then a new own object from the INPUTS
// menu: position, name, and Enter through symbol, course, speed, comment
// and time before the confirmation.
constexpr const char* kAddBuoy =
    "IA4230.00N{Enter}07050.00W{Enter}BUOY{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y";
const std::string kTransmitting = std::string("{Wait 1}CX") + kAddBuoy;
const std::string kSilent = std::string("{Wait 1}") + kAddBuoy;

constexpr const char* kPositionText = "=4221.00N/07103.60W-Harbour watch";
constexpr const char* kStatusText = ">010000z Listening on 144.39";
constexpr const char* kObjectName = "BUOY     *";

enum class Kind { kPosition, kStatus, kObject, kOther };

Kind KindOf(const std::string& line) {
  if (line == kPositionText) return Kind::kPosition;
  if (line == kStatusText) return Kind::kStatus;
  if (line.rfind(kObjectName, 0) == 0 && line.find("4230.00N/07050.00W/object") == 17) {
    return Kind::kObject;
  }
  return Kind::kOther;
}

// What the TNC is told before the first packet: command mode, the family's
// initialisation file, the path, the call, the alias and converse mode.
std::vector<std::string> InitialisationCommands(const test::HeadlessHome& home) {
  std::vector<std::string> out;
  for (const std::string& line : test::SplitLines(home.Read("SYSTEM/initTAPR.TNC"))) {
    if (line.empty() || line[0] != '*') out.push_back(line);
  }
  out.front() = "\x03\x03\x03" + out.front();
  for (const char* c : {"UN KIVK01 VIA RELAY,WIDE", "MYCALL K1KIV", "MYA RELAY", "conv"}) {
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> TransmitLog(const std::string& keys) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/QUIET.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
  home.WriteConfig(BeaconConfig());
  EXPECT_EQ(home.Run({"--run-seconds", std::to_string(kRun), "--keys", keys}), 0);
  std::vector<std::string> log = test::SplitLines(home.Read("LOGS/TX.TXT"));
  const std::vector<std::string> init = InitialisationCommands(home);
  EXPECT_GE(log.size(), init.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::min(log.size(), init.size())),
            init);
  log.erase(log.begin(), log.begin() + std::min(log.size(), init.size()));
  return log;
}

// The documented spacing of each kind (a changed position restarts at 4 s
// and backs off by 1.9; the status starts at 300 s and backs off by 2.1; an
// object starts at 5 s, backs off by 1.7 and keeps its step in whole seconds,
// halves rounded up), all capped at 600 s per hop of the two-hop path.
const std::vector<double> kPositionGaps = {9.6,   20.2,  40.5,   78.9, 151.8,
                                           290.5, 554.0, 1054.5, 1200};
const std::vector<double> kStatusGaps = {632, 1200};
const std::vector<double> kObjectGaps = {10.5,  20.7,  37.7, 66.6, 115.9,
                                         199.2, 340.3, 580,  988,  1200};

TEST(BeaconSchedule, TransmitLogHoldsInitialisationThenBeacons) {
  const std::vector<std::string> packets = TransmitLog(kTransmitting);
  int positions = 0, statuses = 0, objects = 0;
  for (const std::string& p : packets) {
    switch (KindOf(p)) {
      case Kind::kPosition:
        ++positions;
        break;
      case Kind::kStatus:
        ++statuses;
        break;
      case Kind::kObject:
        ++objects;
        break;
      case Kind::kOther:
        ADD_FAILURE() << "unexpected packet " << p;
    }
  }
  // Within half an hour the first report and every gap of the schedule that
  // still fits: eight positions, two statuses, nine objects.
  EXPECT_EQ(positions, 8);
  EXPECT_EQ(statuses, 2);
  EXPECT_EQ(objects, 9);
}

TEST(BeaconSchedule, NothingIsSentWithTransmitOff) {
  EXPECT_EQ(TransmitLog(kSilent), std::vector<std::string>{});
}

// The same station in memory, with the time of every line the TNC gets.
TEST(BeaconSchedule, ReportsBackOffAsDocumented) {
  test::TestStation t;
  ASSERT_EQ(
      t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(BeaconConfig()), Files::Write::kReplace),
      0);
  std::vector<std::pair<double, std::string>> sent;
  size_t seen = 0;
  t.host.SetTickHook([&] {
    const std::string& out = t.serial.Sent(1);
    for (size_t cr; (cr = out.find('\r', seen)) != std::string::npos; seen = cr + 1) {
      sent.emplace_back(t.clock.Elapsed(), out.substr(seen, cr - seen));
    }
  });
  t.keys.Type(kTransmitting);
  ASSERT_EQ(t.RunFor(2 * 3600), 0);  // long enough to reach every cap

  auto timesOf = [&](Kind kind) {
    std::vector<double> times;
    for (const auto& [at, line] : sent) {
      if (KindOf(line) == kind) times.push_back(at);
    }
    return times;
  };
  // A report leaves at the first periodic pass (every 4.5 to 5.5 s) after
  // it is due, and the next due time counts from then.
  auto expectGaps = [](const char* what, const std::vector<double>& times,
                       const std::vector<double>& gaps) {
    ASSERT_GE(times.size(), gaps.size() + 1) << what;
    for (size_t i = 0; i + 1 < times.size(); ++i) {
      const double want = gaps[std::min(i, gaps.size() - 1)];  // the cap repeats
      const double gap = times[i + 1] - times[i];
      EXPECT_GE(gap, want - 0.1) << what << " gap " << i + 1;
      EXPECT_LE(gap, want + 6) << what << " gap " << i + 1;
    }
  };
  expectGaps("position", timesOf(Kind::kPosition), kPositionGaps);
  expectGaps("status", timesOf(Kind::kStatus), kStatusGaps);
  expectGaps("object", timesOf(Kind::kObject), kObjectGaps);

  // The first position is due 2 s and the status 8 s after the ports open;
  // the TNC's initialisation holds both until the loop starts.
  const std::vector<double> positions = timesOf(Kind::kPosition);
  const std::vector<double> statuses = timesOf(Kind::kStatus);
  ASSERT_FALSE(positions.empty());
  ASSERT_FALSE(statuses.empty());
  EXPECT_LT(positions.front(), 15);
  EXPECT_LT(statuses.front(), 15);
}

}  // namespace
}  // namespace kivo
