// Received lines repaint the packet row and the prompt row; a burst of them
// between two frames paints those rows once, and the frame shows the same
// picture as when every line was painted on arrival.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "headless_home.h"
#include "station/line_handling.h"

namespace kivo {
namespace {

void StartBoston(test::TestStation& t) {
  ASSERT_EQ(
      t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(true, "Burst watch")),
                         Files::Write::kReplace),
      0);
  t.keys.Type("{Wait 1}");
  ASSERT_EQ(t.RunFor(12), 0);
}

std::vector<std::string> Burst() {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(10 + i);
    lines.push_back("N1B" + n + ">APRS,WIDE2-1:!42" + n + ".00N/071" + n + ".00W>moving " + n);
    lines.push_back("N1B" + n + ">APRS:>status " + n);
  }
  return lines;
}

bool SamePicture(const gfx::Screen& a, const gfx::Screen& b) {
  const std::size_t bytes = std::size_t(gfx::kWidth) * std::size_t(a.height());
  return a.height() == b.height() && std::memcmp(a.page(0), b.page(0), bytes) == 0 &&
         std::memcmp(a.page(1), b.page(1), bytes) == 0;
}

TEST(BurstPaint, ABurstBetweenTwoFramesPaintsTheRowsOnce) {
  test::TestStation framed;  // a frame after every line
  test::TestStation burst;   // one frame after the burst
  StartBoston(framed);
  StartBoston(burst);
  ASSERT_TRUE(SamePicture(framed.screen, burst.screen));
  ASSERT_TRUE(burst.screen.hasFonts());

  const std::uint64_t framedBefore = framed.screen.rowsSettled();
  const std::uint64_t burstBefore = burst.screen.rowsSettled();
  for (std::string line : Burst()) {
    std::string copy = line;
    HandLineOn(framed.state, framed.platform, line);
    framed.screen.Settle();
    HandLineOn(burst.state, burst.platform, copy);
  }
  const std::uint64_t burstPaints = burst.screen.rowsSettled() - burstBefore;
  EXPECT_EQ(burstPaints, 0u) << "nothing asked for a frame yet";
  EXPECT_TRUE(SamePicture(framed.screen, burst.screen));
  // The packet row and the prompt row, each painted once for the frame.
  EXPECT_LE(burst.screen.rowsSettled() - burstBefore, 2u);
  EXPECT_GE(framed.screen.rowsSettled() - framedBefore, Burst().size());
  EXPECT_EQ(framed.state.tables.stationCount, burst.state.tables.stationCount);
}

// One station reporting again and again within a burst: each move marks
// the position it leaves on the map, and that trail is part of the picture
// the frame shows, so the moves in between cannot be skipped.
std::vector<std::string> Wanderer(int moves) {
  std::vector<std::string> lines;
  for (int i = 0; i < moves; ++i) {
    const std::string n = std::to_string(20 + 3 * i);
    lines.push_back("N1WAN>APRS,WIDE2-1:!42" + n + ".00N/071" + n + ".00W>wandering");
    lines.push_back("N1S" + std::to_string(10 + i) + ">APRS:!4215.00N/0712" + std::to_string(i) +
                    ".00W-home");
  }
  return lines;
}

TEST(BurstPaint, AStationMovingWithinABurstLeavesItsTrailAsFramesBetweenWould) {
  test::TestStation framed;  // a frame after every line
  test::TestStation burst;   // one frame after the burst
  test::TestStation last;    // only each station's last report
  StartBoston(framed);
  StartBoston(burst);
  StartBoston(last);
  ASSERT_TRUE(SamePicture(framed.screen, burst.screen));

  const std::vector<std::string> lines = Wanderer(8);
  for (const std::string& line : lines) {
    std::string a = line, b = line;
    HandLineOn(framed.state, framed.platform, a);
    framed.screen.Settle();
    HandLineOn(burst.state, burst.platform, b);
  }
  EXPECT_TRUE(SamePicture(framed.screen, burst.screen));
  EXPECT_EQ(framed.state.tables.stationCount, burst.state.tables.stationCount);

  // The same lines but for the wanderer's reports before its last: the
  // same stations at the same places, and the map lacks the trail.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 2 == 0 && i + 2 < lines.size()) continue;
    std::string line = lines[i];
    HandLineOn(last.state, last.platform, line);
  }
  EXPECT_EQ(last.state.tables.stationCount, burst.state.tables.stationCount);
  EXPECT_FALSE(SamePicture(last.screen, burst.screen));
}

}  // namespace
}  // namespace kivo
