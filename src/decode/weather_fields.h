#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The payload length the raw forms are recognised by: "*" counts as "#",
// 46 and 50 count as 42 (the "!!" form with extra data), 53 and 57 as 49
// ("$ULT"). The start of the data after the header colon (0, or 3 for
// "$ULT"), or -1 when the payload is no raw station data.
int RawWeatherForm(std::string_view payload, int& payloadLength);

// The weather text (from the record's column 37 on) of raw station data T,
// which starts at the header colon (3 columns later for "$ULT");
// payloadLength as RawWeatherForm counts it. speed receives the wind speed.
std::string WxTextOf(std::string_view data, int payloadLength, double* speed = nullptr);

// A short readout of a weather record (from its column 37 on).
struct WxSummaryText {
  std::string summary;  // direction ":" speed gust unit; empty without wind
  std::string temperature;
  std::string dewRain;
  std::string pressure;
};
WxSummaryText WxSummary(std::string_view record37, bool metric);

}  // namespace kivo
