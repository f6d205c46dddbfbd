// The redraw of a 4-mile view over imported streets: a dense made-up grid
// (a street every 100 m) imported into the bench station's home, the map
// list read again, the view centred on it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_station.h"
#include "maps/map_index.h"
#include "maps/plot.h"
#include "osm/import.h"
#include "synthetic_extract.h"

namespace kivo::bench {
namespace {

void BM_StreetMapRedraw(benchmark::State& state, float range) {
  BenchStation b;
  const std::string pbf = b.home() + "/grid.osm.pbf";
  WriteSyntheticExtract(pbf, 300, 300, 40.0, -75.0, 0.001, 3);
  const OsmImportResult r = ImportOsm(b.files, b.clock, pbf, "GRID");
  if (r.code != 0) {
    state.SkipWithError(r.message.c_str());
    return;
  }
  ReadMapIndex(b.state, b.platform);
  b.state.settings.centerLat = 40.15f;
  b.state.settings.centerLon = 74.85f;
  b.state.settings.mapRange = range;
  SelectMap(b.state, b.platform);
  const MapSlot& slot = b.state.map.mapSlots[static_cast<std::size_t>(b.state.map.currentSlot)];
  for (auto _ : state) RedrawMap(b.state, b.platform);
  state.counters["records"] = slot.pointCount;
  state.counters["labels"] = slot.labelCount;
}
BENCHMARK_CAPTURE(BM_StreetMapRedraw, streets_4mi, 4.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreetMapRedraw, streets_1mi, 1.0f)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench
