#include "station/console_handover.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/headless/memory_serial.h"
#include "platform/posix/posix_files.h"
#include "support/test_station.h"

namespace kivo {
namespace {

using std::chrono::milliseconds;

class HandOver : public ::testing::Test {
 protected:
  FakeClock clock;
  HeadlessHost inner{clock};
  ConsoleQueue queue;
  std::unique_ptr<State> st = std::make_unique<State>();
  MemorySerial serial;
  gfx::Screen screen;
  test::TempDir home;
  PosixFiles files{home.path()};
  ConsoleHost host{inner, queue, *st, serial, screen, clock, files};

  // Yields for about a second of the simulated clock.
  void PassASecond() {
    for (int i = 0; i < 19; ++i) host.Yield();
  }
};

TEST_F(HandOver, OnlyAChangedPictureIsHandedOverAsItsPng) {
  PassASecond();
  ASSERT_EQ(queue.WaitFrame(0, milliseconds(0)).number, 1U);
  PassASecond();
  EXPECT_EQ(queue.WaitFrame(0, milliseconds(0)).number, 1U);  // nothing new drawn

  screen.Pset(10, 20, 14);
  PassASecond();
  const ConsoleQueue::Frame f = queue.WaitFrame(0, milliseconds(0));
  ASSERT_EQ(f.number, 2U);
  test::TempDir dir;
  const std::string path = dir.path() + "/frame.png";
  std::ofstream(path, std::ios::binary) << *f.png;
  gfx::IndexedImage shown;
  std::string why;
  ASSERT_TRUE(gfx::ReadPng(path, &shown, &why)) << why;
  const gfx::IndexedImage drawn = gfx::Capture(screen, screen.visiblePage());
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.pixels, drawn.pixels);
  EXPECT_EQ(shown.palette, drawn.palette);
  // Pixel (10, 20) lies at 20 * 640 + 10, the row-by-row order of the image.
  EXPECT_EQ(shown.pixels[20 * 640 + 10], 14);

  // A palette change alone is a new picture too.
  screen.SetPalette(6, 6);
  // No pixel is touched here, so the step from frame 2 to 3 shows that the palette takes part in
  // the comparison.
  PassASecond();
  EXPECT_EQ(queue.WaitFrame(0, milliseconds(0)).number, 3U);
}

TEST_F(HandOver, TheLoopAnswersASnapshotRequestAtItsNextYield) {
  st->tables.stationRecord[0] = Record80("K1KIV     !251230z4221.00N/07103.60W-       Home");
  st->settings.myCall = "K1KIV    ";
  EXPECT_FALSE(queue.SnapshotsWanted());
  host.Yield();
  // Asking is what raises the request. The Yield before it had nothing to answer, so this gives
  // the empty list at once and leaves the request standing for the next Yield.
  EXPECT_EQ(queue.TakeSnapshot(ConsoleQueue::Snapshot::kStations, milliseconds(0)), "[]");
  EXPECT_TRUE(queue.SnapshotsWanted());
  host.Yield();
  EXPECT_FALSE(queue.SnapshotsWanted());
  const auto stations =
      nlohmann::json::parse(queue.TakeSnapshot(ConsoleQueue::Snapshot::kStations, milliseconds(0)));
  ASSERT_EQ(stations.size(), 1U);
  EXPECT_EQ(stations[0]["call"], "K1KIV");
  EXPECT_EQ(stations[0]["comment"], "Home");
  // Needs no Yield of its own: the one above filled the status along with the stations.
  const auto status =
      nlohmann::json::parse(queue.TakeSnapshot(ConsoleQueue::Snapshot::kStatus, milliseconds(0)));
  EXPECT_EQ(status["call"], "K1KIV");
}

}  // namespace
}  // namespace kivo
