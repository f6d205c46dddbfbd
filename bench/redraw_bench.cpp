// The stations of a full map redraw in the view a new station starts with:
// a full table of made-up stations spread over the view (or mostly outside
// it), every picture of a busy channel, some of them moving.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench_station.h"
#include "core/projection.h"
#include "core/station_table.h"
#include "maps/map_index.h"
#include "maps/plot.h"
#include "symbols/station_drawing.h"

namespace kivo::bench {
namespace {

// A symbol mix as a radio channel shows it: houses, cars, digipeaters with
// overlays, weather, and some of everything else.
constexpr const char* kSymbols[] = {"/-", "/>", "/-", "/>", "/_",  "S#", "/#",  "/k", "/j", "/u",
                                    "/v", "/[", "/a", "/y", "\\-", "/r", "/&",  "I&", "/O", "/b",
                                    "/f", "/<", "/Y", "/s", "/^",  "1#", "\\>", "/-", "/>", "/R"};

std::string Angle(double v, int degreeDigits, char plus, char minus) {
  const char hemisphere = v >= 0 ? plus : minus;
  v = std::fabs(v);
  const int degrees = static_cast<int>(v);
  const double minutes = (v - degrees) * 60;
  char text[32];
  std::snprintf(text, sizeof text, "%0*d%05.2f%c", degreeDigits, degrees, minutes, hemisphere);
  return text;
}

// Fills the table with made-up stations; inView of every ten lie in the
// part of the map the screen shows, the rest just beyond it.
void FillView(BenchStation& b, int inView) {
  const Settings& s = b.state.settings;
  const float range = s.mapRange > 0 ? s.mapRange : 64;
  const float cosLat = b.state.view.cosCenterLat != 0 ? b.state.view.cosCenterLat : 1;
  const double halfLat = range / 50 * 0.8, halfLon = range / (cosLat * 40) * 0.8;
  unsigned r = 12345;
  auto unit = [&] {
    r = r * 1103515245u + 12345u;
    return static_cast<double>((r >> 8) % 10000) / 10000 * 2 - 1;
  };
  const int capacity = b.state.tables.StationCapacity();
  for (int i = 0; b.state.tables.stationCount < capacity - 1 && i < 4 * capacity; ++i) {
    double lat = s.centerLat + unit() * halfLat;
    double lonWest = s.centerLon + unit() * halfLon;
    // South of the view: north of it would leave the globe at the widest ranges.
    if (i % 10 >= inView) lat = s.centerLat - range / 50 * (1.6 + 0.3 * unit());
    const char* symbol = kSymbols[static_cast<size_t>(i) % std::size(kSymbols)];
    std::string line = "N" + std::to_string(i) + "XX>APRS:!" + Angle(lat, 2, 'N', 'S') + symbol[0] +
                       Angle(-lonWest, 3, 'E', 'W') + symbol[1];
    if (symbol[1] == '>' || symbol[1] == 'k' || symbol[1] == 'j' || symbol[1] == '^') {
      char ext[16];
      std::snprintf(ext, sizeof ext, "%03d/%03d", 1 + (i * 37) % 359, 5 + i % 60);
      line += ext;
    }
    line += " made-up station";
    b.Receive(line);
  }
}

int OnScreen(BenchStation& b) {
  int n = 0;
  for (int row = 0; row <= b.state.tables.stationCount; ++row) {
    const RecordPosition pos =
        ReadRecordPosition(b.state.tables.stationRecord[static_cast<size_t>(row)].view());
    const float x = Xval(b.state, static_cast<float>(pos.lon));
    const float y = Yval(b.state, static_cast<float>(pos.lat));
    n += x >= 0 && x < 640 && y >= 0 && y < 350;
  }
  return n;
}

// The stations as the redraw draws them after the map; inView of every ten
// rows lie on the screen.
void BM_DefaultViewStations(benchmark::State& state, int inView, int capacity) {
  BenchStation b;
  if (capacity != b.state.tables.StationCapacity()) {
    // A bigger table, as a station joined to the internet sizes it at start.
    const Record80 own = b.state.tables.stationRecord[0];
    b.state.tables.SizeStationTable(capacity);
    b.state.tables.stationRecord[0] = own;
  }
  SelectMap(b.state, b.platform);
  FillView(b, inView);
  RedrawMap(b.state, b.platform);
  const SpriteCache& cache = b.state.symbols.sprites;
  const uint64_t copies = cache.copies, redrawn = cache.redrawn, recorded = cache.recorded;
  for (auto _ : state) DrawAllStations(b.state, b.platform);
  const double passes = static_cast<double>(state.iterations());
  state.counters["copied"] = static_cast<double>(cache.copies - copies) / passes;
  state.counters["drawn"] = static_cast<double>(cache.redrawn - redrawn) / passes;
  state.counters["recorded"] = static_cast<double>(cache.recorded - recorded) / passes;
  state.counters["sprites"] = static_cast<double>(cache.size());
  state.counters["stations"] = b.state.tables.stationCount + 1;
  state.counters["on_screen"] = OnScreen(b);
}
BENCHMARK_CAPTURE(BM_DefaultViewStations, all_in_view, 10, 340)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DefaultViewStations, tenth_in_view, 1, 340)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DefaultViewStations, none_in_view, 0, 340)->Unit(benchmark::kMicrosecond);
// 20 000 rows, 2 000 of them in view.
BENCHMARK_CAPTURE(BM_DefaultViewStations, rows_20000_tenth_in_view, 1, 20000)
    ->Unit(benchmark::kMicrosecond);

// The whole redraw (map, labels, stations) of the same view.
void BM_DefaultViewRedraw(benchmark::State& state, bool stations) {
  BenchStation b;
  SelectMap(b.state, b.platform);
  if (stations) FillView(b, 10);
  RedrawMap(b.state, b.platform);
  const SpriteCache& cache = b.state.symbols.sprites;
  const uint64_t copies = cache.copies, redrawn = cache.redrawn, recorded = cache.recorded;
  for (auto _ : state) RedrawMap(b.state, b.platform);
  const double passes = static_cast<double>(state.iterations());
  state.counters["copied"] = static_cast<double>(cache.copies - copies) / passes;
  state.counters["drawn"] = static_cast<double>(cache.redrawn - redrawn) / passes;
  state.counters["recorded"] = static_cast<double>(cache.recorded - recorded) / passes;
  state.counters["stations"] = b.state.tables.stationCount + 1;
  state.counters["on_screen"] = OnScreen(b);
}
BENCHMARK_CAPTURE(BM_DefaultViewRedraw, full_table, true)->Unit(benchmark::kMillisecond);
// The map alone: what the stations add is the difference.
BENCHMARK_CAPTURE(BM_DefaultViewRedraw, own_station_only, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench
