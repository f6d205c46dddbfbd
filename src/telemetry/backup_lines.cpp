#include "telemetry/backup_lines.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <algorithm>

namespace kivo {
namespace {

constexpr std::size_t kKeyWidth = 9;

std::string Joined(const std::string& word, const auto& fields) {
  std::string out = word;
  bool first = true;
  for (const auto& f : fields) {
    if (!first) out += ',';
    out += f;
    first = false;
  }
  while (!out.empty() && out.back() == ',') out.pop_back();
  return out;
}

std::string Field3(const WeatherValues& w, int series, float scale, const char* form) {
  if (!w.Has(series)) return "...";
  char buf[16];
  const long v = std::lround(w.v[static_cast<std::size_t>(series)] / scale);
  std::snprintf(buf, sizeof buf, form, static_cast<int>(std::clamp(v, -99L, 999L)));
  return buf;
}

// A number as the report reader takes it back: plain decimals, no exponent.
std::string PlainNumber(float v) {
  if (!std::isfinite(v)) return "---";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace

std::vector<std::string> DefinitionTexts(const TelemetryNames& n) {
  std::vector<std::string> out;
  if (n.have & TelemetryNames::kParm) out.push_back(Joined("PARM.", n.names));
  if (n.have & TelemetryNames::kUnit) out.push_back(Joined("UNIT.", n.units));
  if (n.have & TelemetryNames::kEqns) {
    std::vector<std::string> e;
    for (const auto& ch : n.eqns) {
      for (float v : ch) e.push_back(PlainNumber(v));
    }
    out.push_back(Joined("EQNS.", e));
  }
  if (n.have & TelemetryNames::kBits) {
    std::string bits = "BITS.";
    for (int k = 0; k < kDigitalBits; ++k) bits += ((n.sense >> k) & 1) ? '1' : '0';
    out.push_back(bits + "," + n.title);
  }
  return out;
}

std::string ReportText(const TelemetryReport& r) {
  std::string out = r.sequence >= 0 ? "T#" + std::to_string(r.sequence) : "T#MIC";
  for (int ch = 0; ch < kAnalogChannels; ++ch)
    out += "," + (r.Has(ch) ? PlainNumber(r.values[static_cast<std::size_t>(ch)]) : "---");
  if (r.hasBits) {
    out += ',';
    for (int k = 0; k < kDigitalBits; ++k) out += r.Bit(k) ? '1' : '0';
  }
  return out;
}

std::string WeatherText(const WeatherValues& w) {
  std::string humidity = "..";
  if (w.Has(kWxHumidity)) {
    char buf[8];
    const long h = std::lround(w.v[kWxHumidity]);
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(std::clamp(h, 0L, 100L) % 100));
    humidity = buf;
  }
  std::string pressure = ".....";
  if (w.Has(kWxPressure)) {
    char buf[16];
    const long b = std::lround(w.v[kWxPressure] * 10);
    std::snprintf(buf, sizeof buf, "%05d", static_cast<int>(std::clamp(b, 0L, 99999L)));
    pressure = buf;
  }
  return "_" + Field3(w, kWxDirection, 1, "%03d") + "/" + Field3(w, kWxWind, 1, "%03d") + "g" +
         Field3(w, kWxGust, 1, "%03d") + "t" + Field3(w, kWxTemperature, 1, "%03d") + "r" +
         Field3(w, kWxRainHour, 0.01F, "%03d") + "p" + Field3(w, kWxRainMidnight, 0.01F, "%03d") +
         "P" + Field3(w, kWxRain24h, 0.01F, "%03d") + "h" + humidity + "b" + pressure;
}

std::vector<std::string> HistoryBackupLines(const TelemetryState& t) {
  std::vector<std::string> out;
  for (const StationHistory& s : t.stations) {
    if (s.key.empty()) continue;
    for (const std::string& d : DefinitionTexts(s.names)) out.push_back("e," + s.key + "," + d);
    for (int i = 0; i < s.telemetry.size(); ++i) {
      const TelemetryPoint& p = s.telemetry.at(i);
      out.push_back("m," + s.key + "," + std::to_string(p.time) + "," + ReportText(p.report));
    }
    for (int i = 0; i < s.weather.size(); ++i) {
      const WeatherPoint& p = s.weather.at(i);
      out.push_back("w," + s.key + "," + std::to_string(p.time) + "," + WeatherText(p.values));
    }
  }
  return out;
}

bool ReadHistoryBackupLine(TelemetryState& t, char key, std::string_view text) {
  if (text.size() < kKeyWidth + 2 || text[kKeyWidth] != ',') return false;
  const std::string_view call = text.substr(0, kKeyWidth);
  if (call.find_first_not_of(' ') == std::string_view::npos) return false;
  std::string_view rest = text.substr(kKeyWidth + 1);
  if (key == 'e') {
    if (DefinitionKind(rest) == 0) return false;
    ApplyDefinition(rest, HistorySlot(t, call, 0).names);
    return true;
  }
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return false;
  int64_t time = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + comma, time);
  if (ec != std::errc() || end != rest.data() + comma || time < 0) return false;
  rest = rest.substr(comma + 1);
  if (key == 'm') {
    const auto r = ParseTelemetryReport(rest);
    if (!r) return false;
    FileTelemetry(t, call, *r, time);
    return true;
  }
  if (key == 'w') {
    const auto w = ReadWeatherRecord(rest);
    if (!w) return false;
    FileWeather(t, call, *w, time);
    return true;
  }
  return false;
}

}  // namespace kivo
