#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock_text.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/posix/real_clock.h"

namespace kivo {
namespace {

TEST(FakeClock, KeepsDateAndTimeAcrossMidnightAndYears) {
  FakeClock clock;
  EXPECT_EQ(clock.DateText(), "01-01-2026");
  EXPECT_EQ(clock.TimeText(), "12:00:00");
  EXPECT_DOUBLE_EQ(clock.Seconds(), 43200);
  ASSERT_TRUE(clock.Set("2024-02-28T23:59:59"));
  // From 23:59:59, 1.5 s lands half a second past midnight; the text drops the fraction, Seconds()
  // keeps it.
  clock.Advance(1.5);
  EXPECT_EQ(clock.DateText(), "02-29-2024");  // leap day
  EXPECT_EQ(clock.TimeText(), "00:00:00");
  EXPECT_NEAR(clock.Seconds(), 0.5, 1e-6);
  ASSERT_TRUE(clock.Set("2025-12-31T23:59:59"));
  clock.Advance(1);
  EXPECT_EQ(clock.DateText(), "01-01-2026");
  EXPECT_EQ(clock.TimeText(), "00:00:00");
  EXPECT_DOUBLE_EQ(clock.Elapsed(), 2.5);  // Set does not move the run's elapsed time
}

TEST(FakeClock, GpsTimeOfDayMovesTheClockNotTheElapsedTime) {
  FakeClock clock;
  clock.Advance(10);
  clock.SetTimeOfDay(8, 30, 15);
  EXPECT_EQ(clock.TimeText(), "08:30:15");
  EXPECT_EQ(clock.DateText(), "01-01-2026");
  EXPECT_DOUBLE_EQ(clock.Elapsed(), 10);
}

TEST(FakeClock, BadClockTextsAreRefused) {
  FakeClock clock;
  for (const char* text : {"2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01T24:00:00",
                           "2026-01-01", "2026-01-01T12:00:00Z", "yesterday"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(clock.Set(std::string(text)));
  }
  // A refused text leaves the clock at its starting noon.
  EXPECT_EQ(clock.TimeText(), "12:00:00");
  EXPECT_TRUE(clock.Set("2026-01-01 06:00:00"));
}

TEST(HeadlessHost, EachYieldIsOneTimerTick) {
  FakeClock clock;
  HeadlessHost host(clock);
  host.SetRunSeconds(1);
  int yields = 0;
  while (!host.ShouldStop()) {
    host.Yield();
    ++yields;
  }
  // 18 ticks cover 18 / 18.2 = 0.989 s, still short of the one second limit, so a 19th is needed.
  EXPECT_EQ(yields, 19);  // 18.2 ticks a second
  HeadlessHost a(clock), b(clock);
  for (int i = 0; i < 100; ++i) {
    const double r = a.Random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    EXPECT_EQ(r, b.Random());
  }
}

TEST(RecordingSpeaker, RecordsTonesAndDrainsWithTheClock) {
  FakeClock clock;
  RecordingSpeaker speaker(clock);
  speaker.Tone(800, 18.2);
  speaker.Tone(0, 9.1);
  EXPECT_EQ(speaker.tones(), (std::vector<ToneRecord>{{800, 18.2}, {0, 9.1}}));
  // Durations are in ticks: 18.2 + 9.1 = 27.3, and 27.3 / 18.2 = 1.5 s.
  EXPECT_NEAR(speaker.QueuedSeconds(), 1.5, 1e-9);
  clock.Advance(1);
  EXPECT_NEAR(speaker.QueuedSeconds(), 0.5, 1e-9);
  clock.Advance(1);
  // Only 0.5 s was left, so the queue stops at zero and does not go negative.
  EXPECT_EQ(speaker.QueuedSeconds(), 0);
}

// A run of days beeps without end: the bounded record keeps the latest
// tones, and the queue still drains with the clock.
TEST(RecordingSpeaker, ABoundedRecordKeepsTheLatestTones) {
  FakeClock clock;
  RecordingSpeaker speaker(clock, 100);
  for (int i = 0; i < 100000; ++i) {
    speaker.Tone(100 + i, 1);
    clock.Advance(1);
  }
  EXPECT_LE(speaker.tones().size(), 100u);
  EXPECT_GE(speaker.tones().size(), 50u);
  EXPECT_EQ(speaker.tones().back().frequencyHz, 100 + 99999);
  EXPECT_EQ(speaker.QueuedSeconds(), 0);
  speaker.Tone(700, 18.2);
  EXPECT_NEAR(speaker.QueuedSeconds(), 1, 1e-9);
}

TEST(RealClock, TimeOfDayOffsetSetsTheProgramsClock) {
  RealClock clock;
  const double before = clock.Seconds();
  clock.SetTimeOfDay(3, 4, 5);
  EXPECT_NEAR(clock.Seconds(), 3 * 3600 + 4 * 60 + 5, 1.0);
  // Seconds are left out because real time keeps running between the calls.
  EXPECT_EQ(clock.TimeText().substr(0, 5), "03:04");
  clock.SetTimeOfDay(static_cast<int>(before) / 3600, static_cast<int>(before) / 60 % 60,
                     static_cast<int>(before) % 60);
  EXPECT_NEAR(std::fabs(clock.Seconds() - before), 0, 2.0);
  EXPECT_GE(clock.Elapsed(), 0);
  EXPECT_EQ(clock.DateText().size(), 10u);
}

// The zone's offset is looked up once a second: every read in that second,
// and the next one, still says local time.
TEST(RealClock, ReadsAgreeWithTheLocalZone) {
  const char* was = std::getenv("TZ");
  const std::string saved = was ? was : "";
  setenv("TZ", "XST-05:30", 1);  // five and a half hours east of UTC
  tzset();
  RealClock clock;
  for (int i = 0; i < 3; ++i) {
    const double got = clock.Seconds();
    const double want = std::fmod(static_cast<double>(std::time(nullptr)) + 19800, 86400);
    double apart = std::fabs(got - want);
    apart = std::min(apart, 86400 - apart);  // across midnight
    EXPECT_LT(apart, 2.0) << got << " against " << want;
    EXPECT_EQ(clock.UtcOffsetSeconds(), 19800);
  }
  if (was) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace kivo
