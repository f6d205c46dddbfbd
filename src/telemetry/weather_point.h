#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kivo {

// The weather series a station's curves are drawn from.
enum WeatherSeries : int {
  kWxTemperature,   // degrees F
  kWxWind,          // mph
  kWxGust,          // mph
  kWxDirection,     // degrees
  kWxPressure,      // mbar
  kWxRainHour,      // inches in the last hour
  kWxRain24h,       // inches in 24 hours
  kWxRainMidnight,  // inches since midnight
  kWxHumidity,      // percent
  kWeatherSeries
};

struct WeatherValues {
  std::array<float, kWeatherSeries> v{};
  uint16_t present = 0;  // bit s: series s was reported

  bool Has(int s) const { return s >= 0 && s < kWeatherSeries && (present >> s) & 1; }
  void Set(int s, float value) {
    v[static_cast<std::size_t>(s)] = value;
    present |= static_cast<uint16_t>(1u << s);
  }
};

// e.g. "_220/004g005t077r000p000P000h50b09900": a weather record from its
// symbol column (37) on. Fields reading "..." or blanks are missing; nothing
// when the text is no weather or holds no value at all.
std::optional<WeatherValues> ReadWeatherRecord(std::string_view fromSymbol);

}  // namespace kivo
