#pragma once

#include <string>
#include <string_view>

#include "platform/serial.h"
#include "station/state.h"

namespace kivo {

// The station table for the web console, one record a station that has a
// row: call, position in degrees (north and east positive), symbol pair,
// course and speed, comment and the time it was last heard.
std::string StationsJson(const State& st);
// One station as a GeoJSON point; empty when the row has no call or no position.
std::string StationFeature(const Record80& record);
// A record's position in degrees, north and east positive; false without one.
bool RecordLatLon(const Record80& record, double& lat, double& lonEast);
// The same stations as GeoJSON points (those with a position).
std::string StationsGeoJson(const State& st);
// The ports and whether they are open, the internet link, the table counts,
// the page shown and the map cursor.
std::string StatusJson(const State& st, const Serial& serial);

// A JSON string literal of station text (code page 437 as UTF-8).
std::string JsonString(std::string_view text);

}  // namespace kivo
