#pragma once

#include <string_view>

#include "decode/report_found.h"

namespace kivo {

// Reads an NMEA sentence: the payload of a packet ("$GPRMC,..." after the
// header colon at headerEnd), or a bare line from a local GPS (headerEnd 0).
// zuluStamp gives the day of the time fields.
NmeaFound ReadNmea(std::string_view line, int headerEnd, std::string_view zuluStamp);

// The altitude of a field in feet ("M" after it: metres) as "/A=" + 6
// characters; below sea level the first is "-" (-30.4 m gives -00100).
std::string AltitudeText(std::string_view value, char unit);

}  // namespace kivo
