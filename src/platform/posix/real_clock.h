#pragma once

#include <chrono>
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
};

}  // namespace kivo
