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

// The fields after the wind: letter, digits, the series (-1: read past) and
// the unit of one digit.
struct FieldForm {
  char letter;
  std::size_t width;
  int series;
  float scale;
};
constexpr FieldForm kFields[] = {
    {'g', 3, kWxGust, 1},
    {'t', 3, kWxTemperature, 1},
    {'r', 3, kWxRainHour, 0.01F},
    {'p', 3, kWxRainMidnight, 0.01F},
    {'P', 3, kWxRain24h, 0.01F},
    {'h', 2, kWxHumidity, 1},
    {'b', 5, kWxPressure, 0.1F},
    // A raw rain counter, luminosity, snow and wind direction again: not drawn.
    {'#', 3, -1, 1},
    {'L', 3, -1, 1},
    {'s', 3, -1, 1},
    {'c', 3, -1, 1},
};

}  // namespace

std::optional<WeatherValues> ReadWeatherRecord(std::string_view s) {
  if (s.size() < 8 || s[0] != '_' || s[4] != '/') return std::nullopt;
  WeatherValues w;
  if (const auto dir = Digits(s, 1, 3)) w.Set(kWxDirection, static_cast<float>(*dir % 360));
  if (const auto wind = Digits(s, 5, 3)) w.Set(kWxWind, static_cast<float>(*wind));
  std::size_t k = 8;
  while (k < s.size()) {
    const char f = s[k];
    const FieldForm* form = nullptr;
    for (const FieldForm& ff : kFields) {
      if (ff.letter == f) form = &ff;
    }
    if (!form) break;  // the comment or a device tag begins
    const std::size_t width = form->width;
    const int series = form->series;
    const float scale = form->scale;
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
