// The station's hot paths under Google Benchmark: the received-line road,
// the full map redraw, a list page, map loading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_station.h"
#include "core/station_table.h"
#include "decode/do_rcv_pkt.h"
#include "maps/map_file.h"
#include "maps/map_index.h"
#include "maps/plot.h"
#include "pages/pages.h"
#include "symbols/station_drawing.h"

namespace kivo::bench {
namespace {

bool SkipWithoutCorpus(benchmark::State& state) {
  if (!CorpusLines().empty()) return false;
  state.SkipWithError("packet corpus not found (set KIVO_CORPUS_DIR)");
  return true;
}

// One station shared by the cases that only read the table it filled.
BenchStation& FilledStation() {
  static std::unique_ptr<BenchStation> s = [] {
    auto b = std::make_unique<BenchStation>();
    b->FillTable();
    return b;
  }();
  return *s;
}

void ReportStations(benchmark::State& state, const BenchStation& b) {
  state.counters["stations"] = b.state.tables.stationCount + 1;  // with the own row
}

// DoRcvPkt and StorePosition over the corpus, steady state: the table is
// full, so new senders keep pushing the oldest ten rows out.
void BM_ReceiveCorpus(benchmark::State& state, float rangeMiles) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation b;
  if (rangeMiles > 0) {
    b.ViewCorpus(rangeMiles);
    SelectMap(b.state, b.platform);
  }
  b.FillTable();
  const std::vector<std::string>& lines = CorpusLines();
  std::size_t next = 0;
  for (auto _ : state) {
    b.Receive(lines[next]);
    if (++next == lines.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  ReportStations(state, b);
}
BENCHMARK_CAPTURE(BM_ReceiveCorpus, default_view, 0.0F);
BENCHMARK_CAPTURE(BM_ReceiveCorpus, corpus_view_64mi, 64.0F);

// The decoder alone: every line decoded, nothing stored.
void BM_DoRcvPktOnly(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation b;
  b.FillTable();
  const std::vector<std::string>& lines = CorpusLines();
  std::size_t next = 0;
  for (auto _ : state) {
    b.state.handover.positReady = false;
    DoRcvPkt(b.state, b.platform, lines[next]);
    if (++next == lines.size()) next = 0;
    b.clock.Advance(0.05);
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  ReportStations(state, b);
}
BENCHMARK(BM_DoRcvPktOnly);

// The full redraw of the map with a full table. rangeMiles 0: the view a
// new station starts with (the world map); else centred on the corpus.
void BM_RedrawMap(benchmark::State& state, float rangeMiles) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation b;
  if (rangeMiles > 0) b.ViewCorpus(rangeMiles);
  SelectMap(b.state, b.platform);  // picks and loads the map once
  b.FillTable();
  for (auto _ : state) RedrawMap(b.state, b.platform);
  state.counters["chosen_map"] = b.state.map.chosenMap;
  ReportStations(state, b);
}
BENCHMARK_CAPTURE(BM_RedrawMap, default_view, 0.0F)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawMap, corpus_view_64mi, 64.0F)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedrawMap, corpus_view_1024mi, 1024.0F)->Unit(benchmark::kMillisecond);

// The stations alone, as the redraw draws them after the map.
void BM_DrawAllStations(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation b;
  b.ViewCorpus(64);
  SelectMap(b.state, b.platform);
  b.FillTable();
  for (auto _ : state) DrawAllStations(b.state, b.platform);
  ReportStations(state, b);
}
BENCHMARK(BM_DrawAllStations)->Unit(benchmark::kMillisecond);

// The positions list, first page, with a full table.
void BM_PositionsPage(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation& b = FilledStation();
  for (auto _ : state) ShowPositionsPage(b.state, b.platform);
  ReportStations(state, b);
}
BENCHMARK(BM_PositionsPage)->Unit(benchmark::kMillisecond);

void BM_HeardPage(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  BenchStation& b = FilledStation();
  for (auto _ : state) ShowHeardPage(b.state, b.platform);
  ReportStations(state, b);
}
BENCHMARK(BM_HeardPage)->Unit(benchmark::kMillisecond);

// Reading and parsing the index entry's map file into a slot, as a change
// of view does when no slot holds the map.
void BM_LoadMap(benchmark::State& state, int entry) {
  BenchStation b;
  b.state.map.chosenMap = entry;
  std::string bytes;
  const std::string name = "MAPS\\WORLD.MAP";  // index entry 1 of every shipped list
  b.files.ReadBytes(name, bytes);
  for (auto _ : state) {
    b.state.map.nextSlot = 0;
    LoadMap(b.state, b.platform);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetLabel(name);
}
BENCHMARK_CAPTURE(BM_LoadMap, world, 1)->Unit(benchmark::kMillisecond);

// The parse alone (no file system), for the largest shipped map's bytes.
void BM_ParseMapFile(benchmark::State& state) {
  BenchStation b;
  std::string bytes;
  b.files.ReadBytes("MAPS\\WORLD.MAP", bytes);
  MapSlot slot;
  for (auto _ : state) {
    MapParse parse = ParseMapFile(bytes, b.state.screen.screenYScale, slot);
    benchmark::DoNotOptimize(parse);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseMapFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench

BENCHMARK_MAIN();
