// What one received line costs, and its parts: the decode and store with the
// map shown, the same with the screen off (text mode), and the text rows a
// line paints (the packet line, the framed prompt row).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_station.h"
#include "core/prompt.h"
#include "decode/packet_line.h"

namespace kivo::bench {
namespace {

const std::string kLine =
    "G4ABC-9>APRS,WIDE2-1,qAR,M0XYZ:!5130.00N/00030.00W>123/045/A=000123 gjpqy Mobile";

// DoRcvPkt and StorePosition a line at a time over the corpus, the table
// full. Reported per line.
void BM_DecodeStoreLine(benchmark::State& state, bool screenOff) {
  if (CorpusLines().empty()) {
    state.SkipWithError("packet corpus not found (set KIVO_CORPUS_DIR)");
    return;
  }
  BenchStation b;
  b.FillTable();
  b.state.screen.textScreen = screenOff;
  const std::vector<std::string>& lines = CorpusLines();
  std::size_t next = 0;
  for (auto _ : state) {
    b.Receive(lines[next]);
    if (++next == lines.size()) next = 0;
  }
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["text_rows"] = b.screen.textRows();
}
BENCHMARK_CAPTURE(BM_DecodeStoreLine, map, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeStoreLine, screen_off, true)->Unit(benchmark::kMicrosecond);

// One whole text row printed, in the station's rows (43) and in 25.
void BM_TextRow(benchmark::State& state, int rows) {
  gfx::Screen screen;
  screen.SetTextRows(rows);
  const std::string text = (kLine + kLine).substr(0, 80);
  for (auto _ : state) {
    screen.PrintAt(rows - 1, 1, text, 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_TextRow, rows43, 43);
BENCHMARK_CAPTURE(BM_TextRow, rows25, 25);

// The prompt row a stored position shows: the row printed, then framed.
void BM_PromptRow(benchmark::State& state) {
  BenchStation b;
  for (auto _ : state) {
    ShowPromptLine(b.state, b.platform, " Pos:" + kLine, 11);
    benchmark::ClobberMemory();
  }
  state.counters["text_rows"] = b.screen.textRows();
}
BENCHMARK(BM_PromptRow);

// The packet line of a received line: the line and its disposition tag.
void BM_PacketLine(benchmark::State& state) {
  BenchStation b;
  for (auto _ : state) {
    ShowPacketLine(b.state, b.platform, 6, kLine);
    ShowPacketLine(b.state, b.platform, 2, "APR:");
    benchmark::ClobberMemory();
  }
  state.counters["text_rows"] = b.screen.textRows();
}
BENCHMARK(BM_PacketLine);

}  // namespace
}  // namespace kivo::bench
