#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kivo {

// Settings read once at start, kept apart from the configuration file whose
// layout other copies of the station read. Lines are "name=value"; a line
// starting with ";" or "#" is a remark.
inline constexpr const char* kStartSettingsName = "SYSTEM\\KIVO.INI";

// "stations=N": the station table's capacity. Left as it is when the file or
// the line is absent; a value out of range leaves it too and says why.
void ReadStationCapacity(Files& files, int& capacity, std::string& why);

// The last "name=N" line's whole number from low to high into value; a value
// out of range leaves it and why says so, ending with keeps (what stays).
void ReadStartNumber(Files& files, std::string_view name, int64_t low, int64_t high, int64_t& value,
                     const std::string& keeps, std::string& why);

// "name=on" or "name=off" (also yes/no, 1/0): a switch, left as it is when
// the file or the line is absent; another value leaves it too and says why.
void ReadStartSwitch(Files& files, std::string_view name, bool& on, std::string& why);

// "name=N": a number from least to most, left as it is when the file or the
// line is absent; another value leaves it too and says why. True when read.
bool ReadStartNumber(Files& files, std::string_view name, float least, float most, float& value,
                     std::string& why);

// "alarm-miles=N": the alarm circle's radius around the own position in
// miles (0, the default, is off), as the alarm test's degrees.
void ReadAlarmCircle(Files& files, float& radiusDegrees, std::string& why);

}  // namespace kivo
