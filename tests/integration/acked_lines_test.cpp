// An own line stays readable once acknowledged: a backup from before the
// acknowledged mark, and one written since, load as they were; a line
// acknowledged while the messages page shows keeps its whole text there, on
// the ALL page and in the next backup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

const std::vector<std::string> kOutgoing = {
    // Acknowledged before the mark: "*ACK* " over ":Hello", kept as it was.
    "To K1ABC    *ACK*  from K1KIV{4",
    "To K1ABC    *ABCDEFGH 12345{5",
    "To W9GONE   !Are you still there?{3",
    "To W2NEW    :Hello from K1KIV, this one is acknowledged while you look{1",
    "To W4XYZ    :Still waiting for this one{01}",
};
const std::vector<std::string> kIncoming = {
    "W2NEW    :Go ahead, I am listening{AB}",
    "W1OLD    :Old style number{12345",
};

std::vector<std::string> Backup() {
  std::vector<std::string> lines = {"c, 42.35 , 71.06 , 64 ", "l,K1KIV"};
  for (const std::string& s : kOutgoing) lines.push_back("s," + s);
  for (const std::string& s : kIncoming) lines.push_back("t," + s);
  return lines;
}

TEST(AckedLines, StayReadableOnTheMessagesPageTheAllPageAndInTheBackup) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  home.WriteLines("BAKS/BACKUP.BK", Backup());
  home.WriteLines("LOGS/CAPTURE.TXT", {"W2NEW>APRS,WIDE2-1::K1KIV    :ack1"});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Message desk"));
  ASSERT_EQ(home.Run({"/B", "--run-seconds", "80", "--keys", "{Wait 1}R{Wait 40}A{Wait 20}QX",
                      "--screenshot-at", "40:" + home.File("read.png"), "--screenshot-at",
                      "60:" + home.File("all.png"), "--dump-state", home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  std::vector<std::string> expected = kOutgoing;
  expected[3][12] = '*';  // acknowledged, the whole text kept
  std::vector<std::string> rows = dump.Rows("OutgoingMessages");
  ASSERT_FALSE(rows.empty());
  rows.erase(rows.begin());  // row 0 is not a line
  EXPECT_EQ(rows, expected);

  // The ALL page's log keeps the acknowledgement with the text.
  bool logged = false;
  for (const std::string& row : dump.Rows("TrafficLog")) {
    logged |= row.find("*ACK*:Hello from K1KIV, this one is acknowledged") != std::string::npos;
  }
  EXPECT_TRUE(logged);

  // The backup written at the quit holds every line as it stands.
  std::vector<std::string> saved;
  for (const std::string& l : test::SplitLines(home.Read("BAKS/BACKUP.BK"))) {
    if (l.rfind("s,", 0) == 0) saved.push_back(l.substr(2));
  }
  EXPECT_EQ(saved, expected);

  for (const char* name : {"read", "all"}) {
    SCOPED_TRACE(name);
    gfx::IndexedImage image;
    std::string why;
    ASSERT_TRUE(gfx::ReadPng(home.File(std::string(name) + ".png"), &image, &why)) << why;
    EXPECT_TRUE(test::MatchesGolden(image, std::string("messages/acked-lines-") + name));
  }
}

}  // namespace
}  // namespace kivo
