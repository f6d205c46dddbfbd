#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/screen.h"
#include "telemetry/history.h"

namespace kivo {

// One curve of a chart: its points (local time, value) in time order.
struct ChartSeries {
  std::string label;
  int colour = 15;
  std::vector<std::pair<int64_t, float>> points;
};

// One chart: a title with its unit and the curves drawn on one scale.
struct Chart {
  std::string title;
  std::vector<ChartSeries> series;
};

// The spans a graph page offers, in hours.
inline constexpr int kGraphHours[] = {1, 6, 24, 48};
// A span held to the ones offered (the nearest not shorter; 48 at most).
int GraphHours(int hours);

// The charts of a station's telemetry channels and of its weather series,
// with the points from `from` to `to`: one chart for each channel or series
// the history holds at all (an empty one says so), telemetry scaled and named.
std::vector<Chart> TelemetryCharts(const StationHistory& h, int64_t from, int64_t to);
std::vector<Chart> WeatherCharts(const StationHistory& h, int64_t from, int64_t to);

// Draws charts stacked over text rows firstRow..lastRow, each with its
// title, top and bottom values in the left margin and a dotted time grid,
// and the times of the grid (HH:MM, local) on axisRow.
void DrawCharts(gfx::Screen& s, const std::vector<Chart>& charts, int64_t from, int64_t to,
                int firstRow, int lastRow, int axisRow);

// The whole graph page of a station: title band, the charts over the last
// `hours` to `now`, the time axis and the key hint on the last two rows.
// `key` names the station when the history holds nothing of it (h null).
void DrawGraphPage(gfx::Screen& s, const StationHistory* h, std::string_view key, bool weather,
                   int hours, int64_t now);

// The telemetry page of a station: the project title, each channel's name,
// scaled value with unit and raw value, the bits with their labels and
// sense, the time of the last report, the latest weather and what the
// history holds.
void DrawTelemetryPage(gfx::Screen& s, const StationHistory* h, std::string_view key);

// The key hint of the telemetry pages.
inline constexpr const char* kTelemetryHint =
    " Y: TELEMETRY menu -  Page, Graphs, Weather graphs, over 1, 6, 24 or 48 hours ";

}  // namespace kivo
