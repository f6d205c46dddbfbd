#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/clock_text.h"

namespace kivo {

// Simulated local time: it moves only when told (Advance, or the headless
// host's yield), so runs and tests are deterministic.
class FakeClock : public Clock {
 public:
  // Starts at 2026-01-01 12:00:00.
  FakeClock();

  double Seconds() const override;
  std::string DateText() const override;
  std::string TimeText() const override;
  void SetTimeOfDay(int hours, int minutes, int seconds) override;
  double Elapsed() const override { return elapsed_; }
  // A simulated machine runs on UTC unless a test gives it a zone.
  int UtcOffsetSeconds() const override { return utcOffset_; }
  void SetUtcOffset(int seconds) { utcOffset_ = seconds; }

  void Advance(double seconds);
  void Set(const CivilTime& t);
  // "YYYY-MM-DDTHH:MM:SS"; false (clock unchanged) when malformed.
  bool Set(const std::string& text);

 private:
  // The day and the time of day kept apart, so that ticks add up exactly
  // enough (a double of seconds since 1970 would lose microseconds).
  int64_t day_ = 0;  // days since 1970-01-01
  double secondsOfDay_ = 0;
  double elapsed_ = 0;
  int utcOffset_ = 0;
};

}  // namespace kivo
