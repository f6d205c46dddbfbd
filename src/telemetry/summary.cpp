#include "telemetry/summary.h"

#include <cmath>
#include <cstdio>

#include "telemetry/local_time.h"

namespace kivo {

std::string ValueText(float v) {
  if (!std::isfinite(v)) return "?";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

std::string AnalogText(const TelemetryNames& names, int channel, const TelemetryReport& r) {
  if (!r.Has(channel)) return {};
  std::string out =
      ChannelName(names, channel) + " " +
      ValueText(ScaledValue(names, channel, r.values[static_cast<std::size_t>(channel)]));
  const std::string& unit = names.units[static_cast<std::size_t>(channel)];
  if (!unit.empty()) out += " " + unit;
  return out;
}

std::string BitText(const TelemetryNames& names, int bit, const TelemetryReport& r) {
  if (bit < 0 || bit >= kDigitalBits) return {};
  const std::size_t ch = static_cast<std::size_t>(kAnalogChannels + bit);
  std::string out =
      ChannelName(names, static_cast<int>(ch)) + "=" + (BitOn(names, bit, r) ? "on" : "off");
  if (!names.units[ch].empty()) out += " (" + names.units[ch] + ")";
  return out;
}

std::vector<std::string> TelemetryDumpLines(const TelemetryState& t) {
  std::vector<std::string> out;
  for (const StationHistory& s : t.stations) {
    if (s.key.empty() || s.telemetry.empty()) continue;
    const TelemetryPoint& p = s.telemetry.newest();
    std::string line = s.key + " " + DayTimeText(p.time);
    if (p.report.sequence >= 0) {
      char seq[16];
      std::snprintf(seq, sizeof seq, " #%03d", p.report.sequence % 100000);
      line += seq;
    }
    if (!s.names.title.empty()) line += " " + s.names.title;
    line += ":";
    bool first = true;
    for (int ch = 0; ch < kAnalogChannels; ++ch) {
      const std::string v = AnalogText(s.names, ch, p.report);
      if (v.empty()) continue;
      line += (first ? " " : ", ") + v;
      first = false;
    }
    if (p.report.hasBits) {
      line += "; bits ";
      for (int k = 0; k < kDigitalBits; ++k) line += p.report.Bit(k) ? '1' : '0';
    }
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> HistoryDumpLines(const TelemetryState& t) {
  std::vector<std::string> out;
  for (const StationHistory& s : t.stations) {
    if (s.key.empty()) continue;
    out.push_back(s.key + " telemetry " + std::to_string(s.telemetry.size()) + " weather " +
                  std::to_string(s.weather.size()));
  }
  return out;
}

}  // namespace kivo
