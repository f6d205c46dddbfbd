#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "decode/rcv_packet.h"
#include "decode/report_found.h"
#include "decode/weather_fields.h"
#include "platform/platform.h"

namespace kivo {

// The store step of raw weather-station data: the sender's row (added when
// new) takes the weather symbol and the record is handed over ("WX:").
void FileRawWeather(DecodeParts& st, Platform& p, const WeatherFound& found);

// The store step of a positionless weather report of row currentStation:
// its record is the row's call and position with the new weather.
void FilePositionlessWeather(DecodeParts& st, const WeatherFound& found);

// The watched weather station (wxWatchRow) has just reported.
void WxWatchReport(DecodeParts& st, Platform& p);

// WxTextOf, and for the own station (row 0) the change detection that sends
// the own weather report at once.
std::string WxText(DecodeParts& st, Platform& p, std::string_view data, int payloadLength, int row);

// The change detection alone, for a weather text w already read.
void NoteOwnWeather(DecodeParts& st, Platform& p, const std::string& w, double speed, int row);

}  // namespace kivo
