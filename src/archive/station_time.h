#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kivo {

// The station clock's moment in UTC seconds since 1970: its local date and
// time less the station's zone (hours east of UTC, negative west), unless
// the clock already keeps UTC.
int64_t StationUtcSeconds(const Clock& clock, float timeZoneHours, bool clockIsZulu);

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", with or without
// a closing "Z", as UTC seconds; false when it does not read.
bool ParseUtcText(std::string_view text, int64_t& utcSeconds);

}  // namespace kivo
