#pragma once

#include <cstdint>
#include <string>

namespace kivo {

// Calendar arithmetic shared by the real and the simulated clock.
struct CivilTime {
  int year = 2026, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Days since 1970-01-01 of a calendar date, and back.
int64_t DaysFromCivil(int year, int month, int day);
CivilTime CivilFromDays(int64_t days);
// "MM-DD-YYYY" and "HH:MM:SS" of a time of day given in seconds since midnight.
std::string DateText(const CivilTime& t);
std::string TimeText(double secondsOfDay);
// Parses "YYYY-MM-DDTHH:MM:SS" (the T may be a blank); false when malformed.
bool ParseClockText(const std::string& text, CivilTime& out);

}  // namespace kivo
