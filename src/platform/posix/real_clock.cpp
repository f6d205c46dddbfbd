/*
 * Tells local time from the system clock plus an adjustable offset, and elapsed time from a steady
 * clock that neither the offset nor a system clock change affects. Date and time of day both
 * derive from LocalNow, so they roll over midnight together.
 */
#include "platform/posix/real_clock.h"

#include <time.h>

#include <cmath>

#include "platform/clock_text.h"

namespace kivo {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::LocalNow() const {
  const auto now = std::chrono::system_clock::now();
  const double unix = std::chrono::duration<double>(now.time_since_epoch()).count();
  const time_t whole = static_cast<time_t>(std::floor(unix));
  struct tm local {};
  localtime_r(&whole, &local);
  return unix + static_cast<double>(local.tm_gmtoff) + offset_;
}

double RealClock::Seconds() const {
  const double local = LocalNow();
  return local - std::floor(local / 86400.0) * 86400.0;
}

std::string RealClock::DateText() const {
  return kivo::DateText(CivilFromDays(static_cast<int64_t>(std::floor(LocalNow() / 86400.0))));
}

std::string RealClock::TimeText() const {
  return kivo::TimeText(Seconds());
}

void RealClock::SetTimeOfDay(int hours, int minutes, int seconds) {
  const double wanted = hours * 3600.0 + minutes * 60.0 + seconds;
  // Seconds already includes offset_, so the shift is added to it, not stored in its place.
  double shift = wanted - Seconds();
  // A fix just after midnight against a clock just before it is the next day, not yesterday.
  if (shift > 43200) shift -= 86400;
  // Setting 00:00:05 at 23:59:55 gives 5 - 86395 = -86390, which becomes +10 seconds.
  if (shift < -43200) shift += 86400;
  offset_ += shift;
}

int RealClock::UtcOffsetSeconds() const {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff);
}

double RealClock::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace kivo
