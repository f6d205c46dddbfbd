#pragma once

#include <string>
#include <string_view>

#include "decode/rcv_packet.h"
#include "decode/weather_fields.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Raw weather-station data ("#", "*", "!!", "$ULT" forms); the data start
// skip columns after the header colon. The line needs no other decoder.
void DecodeRawWeather(State& st, Platform& p, RcvPacket& pkt, int skip);

// A positionless weather report ("_" + time + data) of row currentStation.
void DecodePositionlessWeather(State& st, Platform& p, RcvPacket& pkt);

// The watched weather station (wxWatchRow) has just reported.
void WxWatchReport(State& st, Platform& p);

// WxTextOf, and for the own station (row 0) the change detection that sends
// the own weather report at once.
std::string WxText(State& st, Platform& p, std::string_view data, int payloadLength, int row);

}  // namespace kivo
