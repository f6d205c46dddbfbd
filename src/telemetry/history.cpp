#include "telemetry/history.h"

namespace kivo {

std::string HistoryKey(std::string_view call) {
  std::string k(call.substr(0, 9));
  for (char& c : k) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  k.resize(9, ' ');
  return k;
}

const StationHistory* FindHistory(const TelemetryState& t, std::string_view key) {
  const std::string k = HistoryKey(key);
  for (const StationHistory& s : t.stations) {
    if (s.key == k) return &s;
  }
  return nullptr;
}

StationHistory& HistorySlot(TelemetryState& t, std::string_view key, int64_t now) {
  const std::string k = HistoryKey(key);
  StationHistory* free = nullptr;
  StationHistory* oldest = &t.stations[0];
  for (StationHistory& s : t.stations) {
    if (s.key == k) return s;
    if (s.key.empty()) {
      if (!free) free = &s;
    } else if (s.lastTime < oldest->lastTime || oldest->key.empty()) {
      oldest = &s;
    }
  }
  StationHistory& slot = free ? *free : *oldest;
  slot = StationHistory{};
  slot.key = k;
  slot.lastTime = now;
  return slot;
}

void FileTelemetry(TelemetryState& t, std::string_view key, const TelemetryReport& r, int64_t now) {
  StationHistory& s = HistorySlot(t, key, now);
  s.telemetry.Add(TelemetryPoint{now, r});
  s.lastTime = now;
}

void FileWeather(TelemetryState& t, std::string_view key, const WeatherValues& w, int64_t now) {
  StationHistory& s = HistorySlot(t, key, now);
  s.weather.Add(WeatherPoint{now, w});
  s.lastTime = now;
}

bool FileDefinition(TelemetryState& t, std::string_view key, std::string_view text, int64_t now) {
  if (DefinitionKind(text) == 0) return false;
  StationHistory& s = HistorySlot(t, key, now);
  ApplyDefinition(text, s.names);
  s.lastTime = now;
  return true;
}

void ClearHistory(TelemetryState& t) {
  for (StationHistory& s : t.stations) s = StationHistory{};
}

}  // namespace kivo
