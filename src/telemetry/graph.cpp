#include "telemetry/graph.h"

#include <algorithm>
#include <cmath>

#include "telemetry/local_time.h"
#include "telemetry/summary.h"

namespace kivo {
namespace {

constexpr int kMarginColumns = 10;  // the values and titles left of the charts
constexpr int kPlotLeft = kMarginColumns * 8 + 4;
constexpr int kPlotRight = gfx::kWidth - 9;
constexpr int kFrameColour = 8;
constexpr int kGridColour = 8;
constexpr int kTextColour = 7;
constexpr int kTitleColour = 11;
constexpr uint16_t kDotted = 0x8888;
// Points further apart than this are not joined: the station was not heard between.
constexpr int64_t kLongestJoin = 2 * 3600;

constexpr int kChannelColours[kAnalogChannels] = {10, 11, 14, 13, 12};

std::string Fit(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

int TopPixel(const gfx::Screen& s, int row) {
  return (row - 1) * s.cellHeight();
}

// Grid spacing for a span: about six lines across.
int64_t TickSeconds(int64_t span) {
  const int64_t steps[] = {600, 1800, 3600, 2 * 3600, 4 * 3600, 8 * 3600, 12 * 3600, 86400};
  for (int64_t st : steps) {
    if (span / st <= 8) return st;
  }
  return 86400;
}

int XOf(int64_t t, int64_t from, int64_t to) {
  const double f =
      static_cast<double>(t - from) / static_cast<double>(std::max<int64_t>(to - from, 1));
  return kPlotLeft + static_cast<int>(std::lround(f * (kPlotRight - kPlotLeft)));
}

void PlotSeries(gfx::Screen& s, const ChartSeries& c, int64_t from, int64_t to, float lo, float hi,
                int top, int bottom) {
  const auto y = [&](float v) {
    const double f = (static_cast<double>(v) - lo) / std::max(static_cast<double>(hi - lo), 1e-9);
    return bottom - static_cast<int>(std::lround(f * (bottom - top)));
  };
  const std::pair<int64_t, float>* last = nullptr;
  for (const auto& pt : c.points) {
    const int x = XOf(pt.first, from, to);
    const int py = y(pt.second);
    if (last && pt.first - last->first <= kLongestJoin) {
      s.Line(XOf(last->first, from, to), y(last->second), x, py, c.colour);
    } else {
      s.Pset(x, py, c.colour);
      s.Pset(x - 1, py, c.colour);
      s.Pset(x + 1, py, c.colour);
      s.Pset(x, py - 1, c.colour);
      s.Pset(x, py + 1, c.colour);
    }
    last = &pt;
  }
}

ChartSeries Channel(const StationHistory& h, int ch, int64_t from, int64_t to) {
  ChartSeries c;
  c.label = ChannelName(h.names, ch);
  c.colour = kChannelColours[ch];
  for (int i = 0; i < h.telemetry.size(); ++i) {
    const TelemetryPoint& p = h.telemetry.at(i);
    if (p.time < from || p.time > to || !p.report.Has(ch)) continue;
    c.points.emplace_back(p.time,
                          ScaledValue(h.names, ch, p.report.values[static_cast<std::size_t>(ch)]));
  }
  return c;
}

ChartSeries Weather(const StationHistory& h, int series, const char* label, int colour,
                    int64_t from, int64_t to) {
  ChartSeries c;
  c.label = label;
  c.colour = colour;
  for (int i = 0; i < h.weather.size(); ++i) {
    const WeatherPoint& p = h.weather.at(i);
    if (p.time < from || p.time > to || !p.values.Has(series)) continue;
    c.points.emplace_back(p.time, p.values.v[static_cast<std::size_t>(series)]);
  }
  return c;
}

bool HistoryHas(const StationHistory& h, int series) {
  for (int i = 0; i < h.weather.size(); ++i) {
    if (h.weather.at(i).values.Has(series)) return true;
  }
  return false;
}

void TitleBand(gfx::Screen& s, int colour, std::string_view title) {
  s.FillBox(0, 0, gfx::kWidth - 1, static_cast<int>(std::lround(s.cellHeight() * 2.3)), colour);
  s.PrintAt(2, 3, title, 15);
}

}  // namespace

int GraphHours(int hours) {
  for (int h : kGraphHours) {
    if (hours <= h) return h;
  }
  return kGraphHours[3];
}

std::vector<Chart> TelemetryCharts(const StationHistory& h, int64_t from, int64_t to) {
  std::vector<Chart> out;
  uint8_t sent = 0;
  for (int i = 0; i < h.telemetry.size(); ++i) sent |= h.telemetry.at(i).report.present;
  for (int ch = 0; ch < kAnalogChannels; ++ch) {
    if (((sent >> ch) & 1) == 0) continue;
    Chart c;
    c.title = ChannelName(h.names, ch);
    const std::string& unit = h.names.units[static_cast<std::size_t>(ch)];
    if (!unit.empty()) c.title += " " + unit;
    c.series.push_back(Channel(h, ch, from, to));
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<Chart> WeatherCharts(const StationHistory& h, int64_t from, int64_t to) {
  std::vector<Chart> out;
  auto add = [&](const char* title, std::initializer_list<ChartSeries> series) {
    Chart c;
    c.title = title;
    c.series = series;
    out.push_back(std::move(c));
  };
  if (HistoryHas(h, kWxTemperature))
    add("Temp F", {Weather(h, kWxTemperature, "Temp", 12, from, to)});
  if (HistoryHas(h, kWxWind) || HistoryHas(h, kWxGust))
    add("Wind mph",
        {Weather(h, kWxWind, "Wind", 11, from, to), Weather(h, kWxGust, "Gust", 9, from, to)});
  if (HistoryHas(h, kWxPressure))
    add("Press mb", {Weather(h, kWxPressure, "Pressure", 14, from, to)});
  if (HistoryHas(h, kWxRainHour) || HistoryHas(h, kWxRainMidnight) || HistoryHas(h, kWxRain24h))
    add("Rain in", {Weather(h, kWxRainHour, "1 h", 9, from, to),
                    Weather(h, kWxRainMidnight, "Today", 3, from, to),
                    Weather(h, kWxRain24h, "24 h", 13, from, to)});
  if (HistoryHas(h, kWxHumidity))
    add("Humid %", {Weather(h, kWxHumidity, "Humidity", 10, from, to)});
  return out;
}

void DrawCharts(gfx::Screen& s, const std::vector<Chart>& charts, int64_t from, int64_t to,
                int firstRow, int lastRow, int axisRow) {
  if (charts.empty() || lastRow < firstRow) return;
  const int n = static_cast<int>(charts.size());
  const int rowsEach = std::max((lastRow - firstRow + 1) / n, 1);
  const int64_t tick = TickSeconds(to - from);
  int lastLabelEnd = 0;
  for (int64_t t = (from / tick + 1) * tick; t < to; t += tick) {
    const int x = XOf(t, from, to);
    const int col = x / 8 - 1;
    if (axisRow > 0 && col > lastLabelEnd && col + 5 <= 80) {
      s.PrintAt(axisRow, col, HourMinuteText(t), kTextColour);
      lastLabelEnd = col + 5;
    }
  }
  for (int i = 0; i < n; ++i) {
    const Chart& c = charts[static_cast<std::size_t>(i)];
    const int r0 = firstRow + i * rowsEach;
    const int r1 = std::min(r0 + rowsEach - 1, lastRow);
    const int top = TopPixel(s, r0) + 2;
    const int bottom = TopPixel(s, r1 + 1) - 3;
    if (bottom <= top) continue;
    s.Box(kPlotLeft - 1, top - 1, kPlotRight + 1, bottom + 1, kFrameColour);
    for (int64_t t = (from / tick + 1) * tick; t < to; t += tick) {
      const int x = XOf(t, from, to);
      s.Line(x, top, x, bottom, kGridColour, kDotted);
    }
    float lo = 0, hi = 0;
    bool any = false;
    for (const ChartSeries& sr : c.series) {
      for (const auto& pt : sr.points) {
        lo = any ? std::min(lo, pt.second) : pt.second;
        hi = any ? std::max(hi, pt.second) : pt.second;
        any = true;
      }
    }
    s.PrintAt(r0, 1, Fit(c.title, kMarginColumns), kTitleColour);
    if (!any) {
      s.PrintAt(r0 + (r1 - r0) / 2, kMarginColumns + 3, "no reports in this time", kTextColour);
      continue;
    }
    if (hi - lo < 1e-6F) {
      lo -= 1;
      hi += 1;
    }
    const int mid = (top + bottom) / 2;
    s.Line(kPlotLeft, mid, kPlotRight, mid, kGridColour, kDotted);
    if (r1 > r0) {
      s.PrintAt(r0 + 1, 1, Fit(ValueText(hi), kMarginColumns), kTextColour);
      s.PrintAt(r1, 1, Fit(ValueText(lo), kMarginColumns), kTextColour);
    }
    for (const ChartSeries& sr : c.series) PlotSeries(s, sr, from, to, lo, hi, top, bottom);
    // Several curves on one chart: their names in their colours, top right.
    if (c.series.size() > 1) {
      int col = 79;
      for (auto it = c.series.rbegin(); it != c.series.rend(); ++it) {
        col -= static_cast<int>(it->label.size()) + 1;
        if (col < kMarginColumns + 2) break;
        s.PrintAt(r0, col, it->label, it->colour);
      }
    }
  }
}

void DrawGraphPage(gfx::Screen& s, const StationHistory* h, std::string_view key, bool weather,
                   int hours, int64_t now) {
  hours = GraphHours(hours);
  const int64_t from = now - int64_t{hours} * 3600;
  const std::string call = Trimmed(h ? std::string_view(h->key) : key);
  std::string title = std::string(weather ? " WEATHER of " : " TELEMETRY of ") + call;
  if (h && !weather && !h->names.title.empty()) title += "  " + h->names.title;
  title += "  last " + std::to_string(hours) + " hours ";
  TitleBand(s, weather ? 2 : 3, title);
  const int rows = s.textRows();
  s.PrintAt(4, 1, "Times local, to " + DayTimeText(now), kTextColour);
  const std::vector<Chart> charts =
      h ? (weather ? WeatherCharts(*h, from, now) : TelemetryCharts(*h, from, now))
        : std::vector<Chart>{};
  if (charts.empty()) {
    s.PrintAt(
        8, 4,
        weather ? "No weather heard from this station." : "No telemetry heard from this station.",
        15);
  }
  // The last rows stay free for the packet and prompt lines and their frames.
  DrawCharts(s, charts, from, now, 5, rows - 5, rows - 4);
  s.PrintAt(rows - 3, 1, kTelemetryHint, 12);
}

void DrawTelemetryPage(gfx::Screen& s, const StationHistory* h, std::string_view key) {
  const std::string call = Trimmed(h ? std::string_view(h->key) : key);
  std::string title = " TELEMETRY of " + call;
  if (h && !h->names.title.empty()) title += "  " + h->names.title;
  TitleBand(s, 3, title + " ");
  const int rows = s.textRows();
  if (!h || h->telemetry.empty()) {
    s.PrintAt(4, 1, "No telemetry heard from this station.", 15);
  } else {
    const TelemetryPoint& p = h->telemetry.newest();
    std::string when = "Last report " + DayTimeText(p.time);
    if (p.report.sequence >= 0) when += "  sequence " + std::to_string(p.report.sequence);
    if ((h->names.have & (TelemetryNames::kParm | TelemetryNames::kEqns)) == 0)
      when += "  (no names or scales heard)";
    s.PrintAt(4, 1, when, 15);
    s.PrintAt(5, 1, "CH  NAME                  VALUE      UNIT         RAW", kTitleColour);
    // rows 6-10 the channels, 11 the bits heading, 12-19 the bits
    for (int ch = 0; ch < kAnalogChannels; ++ch) {
      const std::size_t c = static_cast<std::size_t>(ch);
      std::string line = "A" + std::to_string(ch + 1) + "  " + Fit(ChannelName(h->names, ch), 22);
      if (p.report.Has(ch)) {
        line += Fit(ValueText(ScaledValue(h->names, ch, p.report.values[c])), 11) +
                Fit(h->names.units[c], 13) + ValueText(p.report.values[c]);
      } else {
        line += "---";
      }
      s.PrintAt(6 + ch, 1, line, kChannelColours[ch]);
    }
    s.PrintAt(11, 1, "BIT NAME                  STATE      LABEL", kTitleColour);
    for (int b = 0; b < kDigitalBits; ++b) {
      const std::size_t c = static_cast<std::size_t>(kAnalogChannels + b);
      std::string line =
          "B" + std::to_string(b + 1) + "  " + Fit(ChannelName(h->names, kAnalogChannels + b), 22);
      if (p.report.hasBits) {
        line += Fit(BitOn(h->names, b, p.report) ? "on" : "off", 11) + h->names.units[c];
      } else {
        line += "---";
      }
      s.PrintAt(12 + b, 1, line, p.report.hasBits && BitOn(h->names, b, p.report) ? 15 : 7);
    }
  }
  int row = 20;
  if (h && !h->weather.empty()) {
    const WeatherPoint& w = h->weather.newest();
    std::string line = "Weather " + DayTimeText(w.time) + " ";
    const auto item = [&](int series, const char* before, const char* after) {
      if (w.values.Has(series))
        line += std::string(" ") + before +
                ValueText(w.values.v[static_cast<std::size_t>(series)]) + after;
    };
    item(kWxTemperature, "", "F");
    item(kWxDirection, "wind ", "");
    item(kWxWind, "/", " mph");
    item(kWxGust, "gust ", "");
    item(kWxPressure, "", " mb");
    item(kWxHumidity, "", "%");
    item(kWxRainHour, "rain ", " in");
    s.PrintAt(row++, 1, Fit(line, 79), 14);
  }
  if (h) {
    s.PrintAt(row, 1,
              "History: " + std::to_string(h->telemetry.size()) + " telemetry and " +
                  std::to_string(h->weather.size()) + " weather points, up to " +
                  std::to_string(kHistoryHours) + " hours",
              kTextColour);
  }
  s.PrintAt(rows - 3, 1, kTelemetryHint, 12);
}

}  // namespace kivo
