// A burst far larger than one read of a port, arriving between two passes
// of the main loop, is read whole: every line handed on and decoded, none
// skipped, no byte lost in the driver, every station at its last position.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "headless_home.h"
#include "support/main_loop_run.h"

namespace kivo {
namespace {

struct Burst {
  std::string bytes;
  int lines = 0;
  std::map<std::string, std::string> lastPosition;  // call -> "4212.34N/07123.45W"
};

// Two hundred stations, each heard many times on its way, in one stream of
// monitor lines.
Burst MakeBurst(std::size_t atLeast) {
  Burst b;
  for (int step = 0; b.bytes.size() < atLeast; ++step) {
    for (int s = 0; s < 200; ++s) {
      char call[16];
      std::snprintf(call, sizeof call, "N%dB%03d", s % 10, s);
      char position[32];
      std::snprintf(position, sizeof position, "42%02d.%02dN/071%02d.%02dW", s % 60, step % 100,
                    (s / 4) % 60, (step * 7) % 100);
      b.bytes += std::string(call) + ">APRS,WIDE2-1:!" + position + ">burst " +
                 std::to_string(step) + "\r\n";
      b.lastPosition[call] = position;
      ++b.lines;
    }
  }
  return b;
}

TEST(PortBurst, ABurstFarPastOneReadBetweenTwoPassesLosesNoLine) {
  test::TestStation t;
  ASSERT_EQ(
      t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(true, "Burst station")),
                         Files::Write::kReplace),
      0);
  // Five hundred times the 4096 characters a port once kept.
  const Burst burst = MakeBurst(500 * 4096);
  const double fedAt = 12;
  bool fed = false;
  std::int64_t readBefore = 0;
  std::int64_t decodedBefore = 0;
  t.host.SetTickHook([&] {
    if (fed || t.clock.Elapsed() < fedAt) return;
    // All at once, between one pass and the next.
    readBefore = t.state.loop.rxLines;
    decodedBefore = t.state.loop.rxDecoded;
    t.serial.Feed(1, burst.bytes);
    fed = true;
  });
  t.keys.Type("{Wait 1}");
  ASSERT_EQ(t.RunFor(fedAt + 20), 0);
  ASSERT_TRUE(fed);

  const LoopState& l = t.state.loop;
  EXPECT_EQ(l.rxLines - readBefore, burst.lines);
  EXPECT_EQ(l.rxDecoded - decodedBefore, burst.lines);
  for (DropReason r : {DropReason::kCatchUp, DropReason::kLineCut, DropReason::kLineTimeout}) {
    EXPECT_EQ(l.drops.Of(r), 0) << kDropReasonNames[static_cast<std::size_t>(r)];
  }
  EXPECT_EQ(t.serial.droppedBytes(1), 0);
  EXPECT_EQ(t.serial.Waiting(1), 0);
  for (const auto& [call, position] : burst.lastPosition) {
    SCOPED_TRACE(call);
    const int row = test::StationRow(t.state, call);
    ASSERT_GE(row, 0);
    EXPECT_NE(std::string(t.state.tables.stationRecord[row].From(1)).find(position.substr(0, 8)),
              std::string::npos)
        << t.state.tables.stationRecord[row].From(1);
  }
}

}  // namespace
}  // namespace kivo
