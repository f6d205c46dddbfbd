// The live web map's answers from the station: the base layer of a view
// from the station's own maps (read once, then kept), and the symbol
// pictures of a whole table drawn afresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_station.h"
#include "station/web_base_layer.h"
#include "station/web_symbols.h"

namespace kivo::bench {
namespace {

void BaseLayerView(benchmark::State& state, const char* box) {
  BenchStation b;
  BaseLayer layer(b.files);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ConsoleQueue::Reply r = layer.Answer(b.state, box);
    bytes = r.body.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["answer_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK_CAPTURE(BaseLayerView, boston, "bbox=-71.40,42.20,-70.80,42.50")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BaseLayerView, new_england, "bbox=-74.00,41.00,-69.50,44.00")
    ->Unit(benchmark::kMillisecond);

void BM_SymbolPicturesOfATable(benchmark::State& state) {
  BenchStation b;
  for (auto _ : state) {
    SymbolPictures pictures;  // nothing kept from the last round
    for (int code = '!'; code <= '~'; ++code) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "2f%02x", code);
      benchmark::DoNotOptimize(pictures.Answer(b.state, hex).body.size());
    }
  }
  state.counters["pictures"] = '~' - '!' + 1;
}
BENCHMARK(BM_SymbolPicturesOfATable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench
