// An operator takes a minute over a prompt while the TNC hears 300 lines a
// second: the station goes on reading and storing every line meanwhile,
// and the answer typed before, during and after is taken whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/main_loop_run.h"
#include "support/png_text.h"
#include "support/test_station.h"

namespace kivo {
namespace {

constexpr double kLinesPerSecond = 300;
constexpr double kFeedFromSec = 10;  // the TNC is set up by then
constexpr double kPromptAtSec = 12;
constexpr double kHeldSec = 60;
constexpr double kFeedForSec = 75;
constexpr int kCalls = 200;

// e.g. "T0007>APRS,WIDE1-1:!4210.00N/07100.07W-line 1207": every line news.
std::string Heard(long n) {
  char line[96];
  const int call = static_cast<int>(n % kCalls);
  std::snprintf(line, sizeof line, "T%04d>APRS,WIDE1-1:!42%02d.00N/0710%d.%02dW-line %ld", call,
                10 + call % 40, call % 10, call % 100, n);
  return line;
}

TEST(PromptFeed, AMinuteAtAPromptLosesNoLineAndKeepsTheTypedAnswer) {
  test::TestStation t;
  ConfigImage image = test::BostonStation(true, "Harbour watch");
  image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  // Half the latitude, a minute's pause, the rest; then through symbol,
  // course, speed, comment and time, and the confirmation.
  ASSERT_TRUE(
      t.keys.Type("{Wait 12}IMP38{Wait 60}57.00N{Enter}07629.00W{Enter}"
                  "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y"));

  const std::string shot = t.home() + "/prompt.png";
  const double start = t.clock.Elapsed();
  long fed = 0;
  long fedMid = -1, readMid = -1;
  bool promptShown = false;
  t.host.SetTickHook([&] {
    const double at = t.clock.Elapsed() - start;
    if (at >= kFeedFromSec && at < kFeedFromSec + kFeedForSec) {
      std::string bytes;
      for (; fed < static_cast<long>((at - kFeedFromSec) * kLinesPerSecond); ++fed) {
        bytes += Heard(fed) + "\r";
      }
      t.serial.Feed(1, bytes);
    }
    // Well into the minute: what was heard is read, the prompt stands.
    if (fedMid < 0 && at >= kPromptAtSec + kHeldSec / 2 + 5) {
      fedMid = fed;
      readMid = t.state.loop.rxLines;
      promptShown = gfx::WritePng(t.screen, t.screen.visiblePage(), shot) == 0 &&
                    test::PngShows(shot, t.state.screen.textRows - 2, 1, " Latitude (0000.00N)? 38",
                                   t.state.settings.foreColour);
    }
  });
  t.RunFor(kFeedFromSec + kFeedForSec + 10);
  t.host.SetTickHook(nullptr);

  EXPECT_TRUE(promptShown);
  ASSERT_GT(fedMid, 0);
  EXPECT_GE(readMid, fedMid - 2 * static_cast<long>(kLinesPerSecond))
      << "the station stopped reading while the prompt waited";
  EXPECT_EQ(t.state.loop.rxLines, fed);
  EXPECT_EQ(t.state.loop.drops.Of(DropReason::kCatchUp), 0);
  EXPECT_EQ(t.serial.droppedBytes(1), 0);
  for (int call = 0; call < kCalls; ++call) {
    char name[8];
    std::snprintf(name, sizeof name, "T%04d", call);
    EXPECT_GE(test::StationRow(t.state, name), 0) << name;
  }
  EXPECT_EQ(t.state.tables.stationRecord[0].view().substr(18, 18), "3857.00N/07629.00W")
      << t.state.tables.stationRecord[0].view();
}

}  // namespace
}  // namespace kivo
