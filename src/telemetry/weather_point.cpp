#include "telemetry/weather_point.h"

namespace kivo {
namespace {

// The digits of a field of a given width (a leading "-" allowed); none when
// the field is "...", blank or short.
std::optional<int> Digits(std::string_view s, std::size_t at, std::size_t width) {
  if (at + width > s.size()) return std::nullopt;
  int sign = 1;
  std::size_t k = at;
  if (s[k] == '-') {
    sign = -1;
    ++k;
  }
  if (k == at + width) return std::nullopt;
  int v = 0;
  for (; k < at + width; ++k) {
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
    v = v * 10 + (s[k] - '0');
  }
  return sign * v;
}

}  // namespace

std::optional<WeatherValues> ReadWeatherRecord(std::string_view s) {
  if (s.size() < 8 || s[0] != '_' || s[4] != '/') return std::nullopt;
  WeatherValues w;
  if (const auto dir = Digits(s, 1, 3)) w.Set(kWxDirection, static_cast<float>(*dir % 360));
  if (const auto wind = Digits(s, 5, 3)) w.Set(kWxWind, static_cast<float>(*wind));
  std::size_t k = 8;
  while (k < s.size()) {
    const char f = s[k];
    std::size_t width = 0;
    int series = -1;
    float scale = 1;
    switch (f) {
      case 'g':
        width = 3, series = kWxGust;
        break;
      case 't':
        width = 3, series = kWxTemperature;
        break;
      case 'r':
        width = 3, series = kWxRainHour, scale = 0.01F;
        break;
      case 'p':
        width = 3, series = kWxRainMidnight, scale = 0.01F;
        break;
      case 'P':
        width = 3, series = kWxRain24h, scale = 0.01F;
        break;
      case 'h':
        width = 2, series = kWxHumidity;
        break;
      case 'b':
        width = 5, series = kWxPressure, scale = 0.1F;
        break;
      case '#':
        width = 3;
        break;  // a raw rain counter: not drawn
      case 'L':
        width = 3;
        break;  // luminosity
      case 's':
        width = 3;
        break;
      case 'c':
        width = 3;
        break;
      default:
        break;
    }
    if (width == 0) break;  // the comment or a device tag begins
    if (const auto v = Digits(s, k + 1, width); v && series >= 0) {
      float value = static_cast<float>(*v) * scale;
      if (series == kWxHumidity && *v == 0) value = 100;  // "h00" is 100 %
      w.Set(series, value);
    }
    k += 1 + width;
  }
  if (w.present == 0) return std::nullopt;
  return w;
}

}  // namespace kivo
