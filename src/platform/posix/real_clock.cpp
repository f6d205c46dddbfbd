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
  // Offsets are within a day either way: 17 bits of the word, the second the rest.
  constexpr std::int64_t kOffsetBias = 1 << 17;
  const std::int64_t cached = zoneCache_.load(std::memory_order_relaxed);
  long gmtoff = 0;
  if (cached >= 0 && (cached >> 18) == static_cast<std::int64_t>(whole)) {
    gmtoff = static_cast<long>((cached & ((1 << 18) - 1)) - kOffsetBias);
  } else {
    struct tm local {};
    localtime_r(&whole, &local);
    gmtoff = local.tm_gmtoff;
    if (whole >= 0 && gmtoff > -kOffsetBias && gmtoff < kOffsetBias) {
      zoneCache_.store((static_cast<std::int64_t>(whole) << 18) | (gmtoff + kOffsetBias),
                       std::memory_order_relaxed);
    }
  }
  return unix + static_cast<double>(gmtoff) + offset_;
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
