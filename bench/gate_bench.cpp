// What the gates and the digipeater cost a line: the three decisions over
// the packet corpus, as if every line were heard on a KISS radio (gate to the
// internet, digipeat) and again from the internet (gate to the radio).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_station.h"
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

}  // namespace
}  // namespace kivo::bench
