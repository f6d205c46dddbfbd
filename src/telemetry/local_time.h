#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace kivo {

// The station clock's time as local seconds since 1970-01-01 (its date and
// time of day, in the station's own time zone).
int64_t LocalTime(const Clock& clock);

// "HH:MM" and "MM-DD HH:MM" of such a time.
std::string HourMinuteText(int64_t localTime);
std::string DayTimeText(int64_t localTime);

}  // namespace kivo
