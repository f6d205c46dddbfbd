#include "platform/headless/fake_clock.h"

#include <cmath>

namespace kivo {

FakeClock::FakeClock() {
  Set(CivilTime{2026, 1, 1, 12, 0, 0});
}

double FakeClock::Seconds() const {
  return std::fmod(local_, 86400.0);
}

std::string FakeClock::DateText() const {
  return kivo::DateText(CivilFromDays(static_cast<int64_t>(std::floor(local_ / 86400.0))));
}

std::string FakeClock::TimeText() const {
  return kivo::TimeText(Seconds());
}

void FakeClock::SetTimeOfDay(int hours, int minutes, int seconds) {
  const double day = std::floor(local_ / 86400.0);
  local_ = day * 86400.0 + hours * 3600.0 + minutes * 60.0 + seconds;
}

void FakeClock::Advance(double seconds) {
  if (seconds <= 0) return;
  local_ += seconds;
  elapsed_ += seconds;
}

void FakeClock::Set(const CivilTime& t) {
  local_ = static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second;
}

bool FakeClock::Set(const std::string& text) {
  CivilTime t;
  if (!ParseClockText(text, t)) return false;
  Set(t);
  return true;
}

}  // namespace kivo
