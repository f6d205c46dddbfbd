// A fast feed with new bulletins among its lines: each bulletin's Morse "B"
// is queued to the speaker while the station reads on, so no line is lost
// while it sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

constexpr int kSenders = 200;
constexpr int kBulletinEvery = 20;  // ten new bulletins among the positions
constexpr double kLinesPerSecond = 300;
// The TNC's start-up (about 6 s) ends with a flush of what it heard till
// then: the feed opens with that long of one sender's status lines.
constexpr double kLeadSeconds = 10;

std::string Call(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "K%dQ%c%c", i % 10, 'A' + (i / 10) % 26, 'A' + i / 260);
  return buf;
}

std::vector<std::string> Feed() {
  std::vector<std::string> lines(static_cast<std::size_t>(kLeadSeconds * kLinesPerSecond),
                                 "N0LEAD>APRS:>warming up");
  for (int i = 0; i < kSenders; ++i) {
    char pos[96];
    std::snprintf(pos, sizeof pos, "%s>APRS,WIDE2-1:!42%02d.%02dN/071%02d.%02dW-", Call(i).c_str(),
                  i % 60, i % 100, (i * 7) % 60, (i * 3) % 100);
    lines.push_back(pos);
    if (i % kBulletinEvery == kBulletinEvery - 1) {
      lines.push_back("W" + std::to_string(i / kBulletinEvery) +
                      "BLN>APRS::BLN1     :Club news number " + std::to_string(i));
    }
  }
  return lines;
}

TEST(SoundLoss, NoLineIsLostWhileTheBulletinMorsePlays) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/FEED.TXT", Feed());
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\FEED.TXT " +
                                     std::to_string(static_cast<int>(kLinesPerSecond)) +
                                     "\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Loss watch");
  image.settings.cwAlerts = -1;
  home.WriteConfig(image);
  ASSERT_EQ(home.Run({"--run-seconds", "30", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  std::set<std::string> heard;
  for (const std::string& row : dump.Rows("StationRecord")) {
    std::string call = row.substr(0, 9);
    while (!call.empty() && call.back() == ' ') call.pop_back();
    heard.insert(call);
  }
  int missing = 0;
  for (int i = 0; i < kSenders; ++i) {
    if (heard.count(Call(i)) == 0) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << kSenders << " senders";
  // The bulletins were heard too.
  int bulletins = 0;
  for (const auto& [row, text] : dump.tables.at("BulletinLines")) {
    if (row < 24 && text.find("Club news") != std::string::npos) ++bulletins;  // 24 is scratch
  }
  EXPECT_EQ(bulletins, kSenders / kBulletinEvery);
}

}  // namespace
}  // namespace kivo
