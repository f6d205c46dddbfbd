#include "archive/station_time.h"

#include <cmath>

#include "platform/clock_text.h"

namespace kivo {
namespace {

constexpr int64_t kDay = 86400;

// The digits of text from at, count of them; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int n = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

int64_t StationUtcSeconds(const Clock& clock, float timeZoneHours, bool clockIsZulu) {
  const std::string date = clock.DateText();  // MM-DD-YYYY
  const int month = Digits(date, 0, 2), day = Digits(date, 3, 2), year = Digits(date, 6, 4);
  const int64_t days = month < 1 || day < 1 || year < 0 ? 0 : DaysFromCivil(year, month, day);
  const int64_t local = days * kDay + static_cast<int64_t>(std::floor(clock.Seconds()));
  if (clockIsZulu) return local;
  return local - std::llround(static_cast<double>(timeZoneHours) * 3600);
}

bool ParseUtcText(std::string_view text, int64_t& utcSeconds) {
  if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) text.remove_suffix(1);
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || text[4] != '-' ||
      text[7] != '-')
    return false;
  int hour = 0, minute = 0, second = 0;
  if (text.size() > 10) {
    if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':') return false;
    hour = Digits(text, 11, 2);
    minute = Digits(text, 14, 2);
    if (text.size() > 16) {
      if (text.size() != 19 || text[16] != ':') return false;
      second = Digits(text, 17, 2);
    }
  } else if (text.size() != 10) {
    return false;
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  utcSeconds = DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
  return true;
}

}  // namespace kivo
