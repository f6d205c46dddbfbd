/*
 * Converts between calendar dates and day numbers counted from 1970-01-01, and between clock
 * values and text. Both date conversions use years that start in March, in eras of 400 years or
 * 146097 days. The parser runs a date through both to refuse days its month lacks.
 */
#include "platform/clock_text.h"

#include <cmath>
#include <cstdio>

namespace kivo {

// Howard Hinnant's days-from-civil algorithm, proleptic Gregorian.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February belong to the previous year here, so a leap day comes last: March 1 is
  // day 0 of the year, February 29 day 365.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilTime CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

std::string DateText(const CivilTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string TimeText(double secondsOfDay) {
  long s = static_cast<long>(std::floor(secondsOfDay));
  // Wraps into one day, negatives too: -1 becomes 86399, printed as 23:59:59.
  s = ((s % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

bool ParseClockText(const std::string& text, CivilTime& out) {
  CivilTime t;
  char sep = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep,
                  &t.hour, &t.minute, &t.second, &used) != 7 ||
      static_cast<size_t>(used) != text.size() || (sep != 'T' && sep != ' ')) {
    return false;
  }
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0) {
    return false;
  }
  // April 31 comes back as May 1, so the day differs and the text is refused.
  if (CivilFromDays(DaysFromCivil(t.year, t.month, t.day)).day != t.day) return false;
  out = t;
  return true;
}

}  // namespace kivo
