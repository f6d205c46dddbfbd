#pragma once

#include <string>
#include <string_view>

#include "decode/rcv_packet.h"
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

// The payload length the raw forms are recognised by: "*" counts as "#",
// 46 and 50 count as 42 (the "!!" form with extra data), 53 and 57 as 49
// ("$ULT"). The start of the data after the header colon (0, or 3 for
// "$ULT"), or -1 when the payload is no raw station data.
int RawWeatherForm(std::string_view payload, int& payloadLength);

// The weather text (from the record's column 37 on) of raw station data T,
// which starts at the header colon (3 columns later for "$ULT");
// payloadLength as RawWeatherForm counts it. speed receives the wind speed.
std::string WxTextOf(std::string_view data, int payloadLength, double* speed = nullptr);

// WxTextOf, and for the own station (row 0) the change detection that sends
// the own weather report at once.
std::string WxText(State& st, Platform& p, std::string_view data, int payloadLength, int row);

// A short readout of a weather record (from its column 37 on).
struct WxSummaryText {
  std::string summary;  // direction ":" speed gust unit; empty without wind
  std::string temperature;
  std::string dewRain;
  std::string pressure;
};
WxSummaryText WxSummary(std::string_view record37, bool metric);

}  // namespace kivo
