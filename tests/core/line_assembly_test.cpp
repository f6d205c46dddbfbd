#include "core/line_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/fake_clock.h"
#include "platform/headless/memory_serial.h"

namespace kivo {
namespace {

struct Assembly {
  Assembly() {
    serial.SetClock(clock);
    serial.Open(1, "COM1:", 9600);
  }
  // Gathers at `now` and takes every complete line.
  std::vector<std::string> Gather(double now) {
    last = GatherLine(a, serial, 1, now, drops);
    std::vector<std::string> lines;
    for (std::string line; TakeAssembledLine(a, line);) lines.push_back(line);
    return lines;
  }
  FakeClock clock;
  MemorySerial serial;
  LineAssembly a;
  DropCounts drops;
  Gathered last;
};

using Lines = std::vector<std::string>;

TEST(LineAssembly, ALineDrippedAByteASecondIsWholeAtItsEnd) {
  Assembly s;
  const std::string packet = "W9DRP>APRS:>dripped\r";
  double now = 0;
  for (std::size_t i = 0; i + 1 < packet.size(); ++i) {
    s.serial.Feed(1, packet.substr(i, 1));
    EXPECT_TRUE(s.Gather(now += 1).empty());
  }
  s.serial.Feed(1, "\r");
  EXPECT_EQ(s.Gather(now += 1), Lines{"W9DRP>APRS:>dripped"});
  for (int r = 0; r < static_cast<int>(DropReason::kCount); ++r) {
    EXPECT_EQ(s.drops.Of(static_cast<DropReason>(r)), 0);
  }
}

TEST(LineAssembly, ABurstGivesItsLinesAndKeepsTheUnfinishedOne) {
  Assembly s;
  s.serial.Feed(1, "\nA>B:1\r\nC>D:2\r\nE>F");
  EXPECT_EQ(s.Gather(0), (Lines{"A>B:1", "C>D:2"}));
  EXPECT_TRUE(s.last.bytes);
  s.serial.Feed(1, ":3\r");
  EXPECT_EQ(s.Gather(1), Lines{"E>F:3"});
}

// What happens to the line in the making, by how it ends.
TEST(LineAssembly, LinesThatNeverEndAreDroppedAndCountedByWhy) {
  const struct {
    const char* what;
    std::string fed;
    bool hangUp;
    double silentSec;
    Lines lines;  // taken before the loss and after it
    DropReason reason;
  } kCases[] = {
      {"a closed connection", "A>B:1\rC>D:half", true, 0, {"A>B:1"}, DropReason::kLineCut},
      {"a modem's cancel",
       "A>B:1\rC>D:half\x18\r\nNO CARRIER\r",
       false,
       0,
       {"A>B:1", "", "NO CARRIER"},
       DropReason::kLineCut},
      {"silence past the limit",
       "A>B:1\rC>D:half",
       false,
       LineAssembly::kSilenceSec + 1,
       {"A>B:1"},
       DropReason::kLineTimeout},
      {"no end within the longest line",
       "A>B:1\r" + std::string(3000, 'x'),
       false,
       0,
       {"A>B:1"},
       DropReason::kLineTimeout},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Assembly s;
    s.serial.Feed(1, c.fed);
    if (c.hangUp) {
      s.serial.Waiting(1);  // the bytes reach the driver before the line goes
      s.serial.HangUp(1);
    }
    Lines lines = s.Gather(0);
    if (c.silentSec > 0) {
      for (const std::string& l : s.Gather(c.silentSec)) lines.push_back(l);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(s.drops.Of(c.reason), 1);
    EXPECT_EQ(s.last.cut + s.last.timedOut, 1);
    // What follows is a line of its own, never glued to the lost one.
    s.clock.Advance(2);  // a port that hung up is open again
    s.serial.Feed(1, "\rG>H:new\r");
    s.serial.Waiting(1);
    const Lines next = s.Gather(c.silentSec + 200);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.back(), "G>H:new");
  }
}

// A silence shorter than the limit loses nothing, however long the line took.
TEST(LineAssembly, ASlowButLivingLineIsKept) {
  Assembly s;
  s.serial.Feed(1, "A>B:");
  s.Gather(0);
  s.serial.Feed(1, "slow");
  s.Gather(LineAssembly::kSilenceSec - 1);
  EXPECT_TRUE(s.Gather(2 * LineAssembly::kSilenceSec - 2).empty());
  s.serial.Feed(1, "\r");
  EXPECT_EQ(s.Gather(2 * LineAssembly::kSilenceSec - 1), Lines{"A>B:slow"});
  EXPECT_EQ(s.drops.Of(DropReason::kLineTimeout), 0);
}

}  // namespace
}  // namespace kivo
