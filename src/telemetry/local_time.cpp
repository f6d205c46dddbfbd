#include "telemetry/local_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/clock_text.h"

namespace kivo {
namespace {

constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

int64_t LocalTime(const Clock& clock) {
  int month = 1, day = 1, year = 1970;
  const std::string date = clock.DateText();  // MM-DD-YYYY
  if (std::sscanf(date.c_str(), "%d-%d-%d", &month, &day, &year) != 3) month = day = 1;
  const double seconds = clock.Seconds();
  const int64_t s = std::isfinite(seconds) ? static_cast<int64_t>(std::floor(seconds)) : 0;
  return DaysFromCivil(year, month, day) * kDay + std::clamp<int64_t>(s, 0, kDay - 1);
}

std::string HourMinuteText(int64_t t) {
  const int64_t s = t - FloorDiv(t, kDay) * kDay;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60));
  return buf;
}

std::string DayTimeText(int64_t t) {
  const CivilTime c = CivilFromDays(FloorDiv(t, kDay));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d ", c.month % 100, c.day % 100);
  return buf + HourMinuteText(t);
}

}  // namespace kivo
