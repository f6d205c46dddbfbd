// What the gates and the digipeater cost a line: the three decisions over
// the packet corpus, as if every line were heard on a KISS radio (gate to the
// internet, digipeat) and again from the internet (gate to the radio).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_station.h"
#include "core/client_filter.h"
#include "core/heard_line.h"
#include "digi/digipeat.h"
#include "net/net_gate.h"
#include "net/rf_gate.h"

namespace kivo::bench {
namespace {

void BM_GateDecisions(benchmark::State& state) {
  const std::vector<std::string>& lines = CorpusLines();
  if (lines.empty()) {
    state.SkipWithError("packet corpus not found (set KIVO_CORPUS_DIR)");
    return;
  }
  HeardCall local;
  local.call = "N1RFA";
  local.rfAt = 0;
  DigiInput digi;
  digi.ownCall = "K1KIV";
  digi.mode = DigiMode::kOn;
  digi.canTransmit = true;
  RfGateInput rf;
  rf.ownCall = "K1KIV";
  rf.verified = true;
  rf.canTransmit = true;
  rf.addressee = &local;
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& line = lines[next];
    benchmark::DoNotOptimize(DecideToNet(line, "K1KIV", true, -1, 100));
    benchmark::DoNotOptimize(DecideDigipeat(line, digi));
    benchmark::DoNotOptimize(DecideToRf(line, rf));
    benchmark::DoNotOptimize(PacketKey(line));
    if (++next == lines.size()) next = 0;
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GateDecisions)->Unit(benchmark::kMicrosecond);

// Stations the filters look up: none known but the station itself, so a
// line without a position of its own costs a lookup that finds nothing.
class NoStations final : public PositionBook {
 public:
  std::optional<GeoPoint> Of(std::string_view) const override { return std::nullopt; }
  std::optional<GeoPoint> Own() const override { return GeoPoint{42.36, -71.06}; }
};

// What the APRS-IS port's filters cost a served line: its facts taken once,
// then each client's filter (range, exclusion, type, buddies) asked. Lines
// that gave a position carry it from the decoder, as the station's do.
void BM_ClientFilters(benchmark::State& state) {
  const std::vector<std::string>& lines = CorpusLines();
  if (lines.empty()) {
    state.SkipWithError("packet corpus not found (set KIVO_CORPUS_DIR)");
    return;
  }
  const ClientFilter filter =
      ParseClientFilter("r/42.36/-71.06/100 m/50 -b/N1ABC* t/m b/W1AW/K1*").filter;
  const NoStations book;
  const int clients = static_cast<int>(state.range(0));
  std::size_t next = 0, passed = 0;
  for (auto _ : state) {
    FilterPacket pkt = FilterFacts(lines[next]);
    if (pkt.types & (kTypePosition | kTypeObject | kTypeItem)) pkt.position = GeoPoint{42.0, -71.5};
    for (int c = 0; c < clients; ++c) passed += FilterPasses(filter, pkt, book, "N0XAS");
    if (++next == lines.size()) next = 0;
  }
  benchmark::DoNotOptimize(passed);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClientFilters)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo::bench
