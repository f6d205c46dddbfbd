/*
 * Keeps simulated time as a day number and the seconds within that day, with the shared calendar
 * functions making the text. Setting the time leaves elapsed time alone; only Advance moves that.
 */
#include "platform/headless/fake_clock.h"

#include <cmath>

namespace kivo {

FakeClock::FakeClock() {
  Set(CivilTime{2026, 1, 1, 12, 0, 0});
}

double FakeClock::Seconds() const {
  return secondsOfDay_;
}

std::string FakeClock::DateText() const {
  return kivo::DateText(CivilFromDays(day_));
}

std::string FakeClock::TimeText() const {
  return kivo::TimeText(secondsOfDay_);
}

void FakeClock::SetTimeOfDay(int hours, int minutes, int seconds) {
  secondsOfDay_ = std::fmod(std::fabs(hours * 3600.0 + minutes * 60.0 + seconds), 86400.0);
}

void FakeClock::Advance(double seconds) {
  // Refuses NaN as well, and keeps elapsed time from running backwards.
  if (!(seconds > 0)) return;
  secondsOfDay_ += seconds;
  elapsed_ += seconds;
  // From 12:00:00, 90000 seconds reach 133200: one day on, at 13:00:00.
  if (secondsOfDay_ >= 86400.0) {
    const double days = std::floor(secondsOfDay_ / 86400.0);
    day_ += static_cast<int64_t>(days);
    secondsOfDay_ -= days * 86400.0;
  }
}

void FakeClock::Set(const CivilTime& t) {
  day_ = DaysFromCivil(t.year, t.month, t.day);
  secondsOfDay_ = t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

bool FakeClock::Set(const std::string& text) {
  CivilTime t;
  if (!ParseClockText(text, t)) return false;
  Set(t);
  return true;
}

}  // namespace kivo
