#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace kivo {

// The computer's local time plus the program's own time-of-day offset.
class RealClock : public Clock {
 public:
  RealClock();

  double Seconds() const override;
  std::string DateText() const override;
  std::string TimeText() const override;
  void SetTimeOfDay(int hours, int minutes, int seconds) override;
  double Elapsed() const override;
  int UtcOffsetSeconds() const override;

 private:
  // Local time as seconds since 1970-01-01 00:00 local, offset included.
  double LocalNow() const;

  double offset_ = 0;
  std::chrono::steady_clock::time_point start_;
  // The last whole second asked and its local offset from UTC, packed in one
  // word: every received line reads the clock, and the zone rules change far
  // more seldom than once a second.
  mutable std::atomic<std::int64_t> zoneCache_{-1};
};

}  // namespace kivo
