#include "station/web_telemetry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "platform/clock_text.h"
#include "station/web_snapshot.h"
#include "telemetry/graph.h"
#include "telemetry/local_time.h"
#include "telemetry/summary.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr int kDefaultHours = 24;

// "+HH:MM" of the station's zone: the clock runs local, the zone says how far from UTC.
std::string ZoneText(const Settings& s) {
  const int minutes =
      s.clockIsZulu != 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(s.timeZone) * 60));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                std::abs(minutes) / 60 % 100, std::abs(minutes) % 60);
  return buf;
}

std::string TimeJson(int64_t t, const std::string& zone) {
  const int64_t day = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  const CivilTime c = CivilFromDays(day);
  char buf[48];
  std::snprintf(buf, sizeof buf, "\"%04d-%02d-%02dT%s:%02d%s\"", c.year % 10000, c.month, c.day,
                HourMinuteText(t).c_str(), static_cast<int>((t - day * 86400) % 60), zone.c_str());
  return buf;
}

std::string NumberJson(float v) {
  return std::isfinite(v) ? ValueText(v) : "null";
}

std::string BitsJson(const TelemetryReport& r) {
  if (!r.hasBits) return "null";
  std::string b = "\"";
  for (int k = 0; k < kDigitalBits; ++k) b += r.Bit(k) ? '1' : '0';
  return b + "\"";
}

std::string ValuesJson(const StationHistory& h, const TelemetryReport& r, bool scaled) {
  std::string out = "[";
  for (int ch = 0; ch < kAnalogChannels; ++ch) {
    if (ch > 0) out += ",";
    const float raw = r.values[static_cast<std::size_t>(ch)];
    out += r.Has(ch) ? NumberJson(scaled ? ScaledValue(h.names, ch, raw) : raw) : "null";
  }
  return out + "]";
}

constexpr const char* kWeatherNames[kWeatherSeries] = {
    "temperatureF", "windMph",   "gustMph",        "directionDeg", "pressureMbar",
    "rainHourIn",   "rain24hIn", "rainMidnightIn", "humidityPct"};

std::string TelemetryJson(const StationHistory& h, int hours, int64_t now,
                          const std::string& zone) {
  const int64_t from = now - int64_t{hours} * 3600;
  std::string out = "{\"call\":" + JsonString(std::string(text::TrimRight(h.key))) +
                    ",\"title\":" + JsonString(h.names.title) +
                    ",\"hours\":" + std::to_string(hours) + ",\"zone\":\"" + zone +
                    "\",\"now\":" + TimeJson(now, zone);
  out += ",\"channels\":[";
  for (int ch = 0; ch < kAnalogChannels; ++ch) {
    const auto& e = h.names.eqns[static_cast<std::size_t>(ch)];
    if (ch > 0) out += ",";
    out += "{\"channel\":\"A" + std::to_string(ch + 1) +
           "\",\"name\":" + JsonString(ChannelName(h.names, ch)) +
           ",\"unit\":" + JsonString(h.names.units[static_cast<std::size_t>(ch)]) + ",\"eqns\":[" +
           NumberJson(e[0]) + "," + NumberJson(e[1]) + "," + NumberJson(e[2]) + "]}";
  }
  out += "],\"bits\":[";
  for (int b = 0; b < kDigitalBits; ++b) {
    const std::size_t c = static_cast<std::size_t>(kAnalogChannels + b);
    if (b > 0) out += ",";
    out += "{\"bit\":\"B" + std::to_string(b + 1) +
           "\",\"name\":" + JsonString(ChannelName(h.names, static_cast<int>(c))) +
           ",\"label\":" + JsonString(h.names.units[c]) +
           ",\"onWhen\":" + (((h.names.sense >> b) & 1) ? "1" : "0") + "}";
  }
  out += "],\"latest\":";
  if (h.telemetry.empty()) {
    out += "null";
  } else {
    const TelemetryPoint& p = h.telemetry.newest();
    out += "{\"time\":" + TimeJson(p.time, zone) + ",\"sequence\":" +
           (p.report.sequence >= 0 ? std::to_string(p.report.sequence) : "null") +
           ",\"values\":" + ValuesJson(h, p.report, true) +
           ",\"raw\":" + ValuesJson(h, p.report, false) + ",\"bits\":" + BitsJson(p.report) + "}";
  }
  out += ",\"telemetry\":[";
  bool first = true;
  for (int i = 0; i < h.telemetry.size(); ++i) {
    const TelemetryPoint& p = h.telemetry.at(i);
    if (p.time < from || p.time > now) continue;
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"time\":" + TimeJson(p.time, zone) + ",\"values\":" + ValuesJson(h, p.report, true) +
           ",\"bits\":" + BitsJson(p.report) + "}";
  }
  out += "],\"weather\":[";
  first = true;
  for (int i = 0; i < h.weather.size(); ++i) {
    const WeatherPoint& p = h.weather.at(i);
    if (p.time < from || p.time > now) continue;
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"time\":" + TimeJson(p.time, zone);
    for (int s = 0; s < kWeatherSeries; ++s) {
      if (p.values.Has(s))
        out += std::string(",\"") + kWeatherNames[s] +
               "\":" + NumberJson(p.values.v[static_cast<std::size_t>(s)]);
    }
    out += "}";
  }
  return out + "]}\n";
}

ConsoleQueue::Reply Text(int status, std::string body) {
  return ConsoleQueue::Reply{status, "text/plain; charset=utf-8", std::move(body) + "\n"};
}

}  // namespace

ConsoleQueue::Reply StationAnswer(const State& st, const Clock& clock, std::string_view question) {
  const std::size_t slash = question.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash > 9) return Text(400, "bad question");
  const std::string call = text::UpperText(question.substr(0, slash));
  std::string_view file = question.substr(slash + 1);
  int hours = kDefaultHours;
  if (const std::size_t q = file.find('?'); q != std::string_view::npos) {
    const std::string_view param = file.substr(q + 1);
    file = file.substr(0, q);
    if (!text::StartsWith(param, "hours=")) return Text(400, "bad question");
    const std::string_view digits = param.substr(6);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hours);
    if (ec != std::errc() || end != digits.data() + digits.size() || hours < 1)
      return Text(400, "hours: 1, 6, 24 or 48");
  }
  hours = GraphHours(hours);
  if (file != "telemetry.png" && file != "weather.png" && file != "telemetry.json")
    return Text(404, "no such page");
  const StationHistory* h = FindHistory(st.telemetry, call);
  if (!h) return Text(404, "no telemetry or weather heard from " + call);
  const int64_t now = LocalTime(clock);
  if (file == "telemetry.json")
    return ConsoleQueue::Reply{200, "application/json",
                               TelemetryJson(*h, hours, now, ZoneText(st.settings))};
  gfx::Screen screen;
  screen.SetMode(9);
  DrawGraphPage(screen, h, call, file == "weather.png", hours, now);
  std::string png = gfx::PngBytes(gfx::Capture(screen, screen.activePage()));
  if (png.empty()) return Text(503, "the picture could not be made");
  return ConsoleQueue::Reply{200, "image/png", std::move(png)};
}

}  // namespace kivo
