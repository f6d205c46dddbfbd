// The station table at the capacities an internet feed asks for: a received
// position from a station already in the table, a new station into a full
// table (the oldest ten go), the sort by time, the hourly shift.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_station.h"
#include "core/station_table.h"

namespace kivo::bench {
namespace {

// The minute changes just the latitude minutes and the closing text, so the same station sent with
// another minute is heard at a new position. Line(1, 1) gives
// T00001>APRS:!4202.01N/07107.03W-moving 1. Zero padding keeps the name at six characters up to
// 99999, which Fill relies on when it cuts the name out.
std::string Line(int n, int minute) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "T%05d>APRS:!%02d%02d.%02dN/0%02d%02d.%02dW-moving %d", n,
                41 + n % 4, (n + minute) % 60, n % 100, 70 + n % 3, (n * 7) % 60, (n * 3) % 100,
                minute);
  return buf;
}

// A started station whose table holds capacity - 1 generated stations.
void Fill(BenchStation& b, int capacity) {
  // The station's own row is copied before the resize and put back after it, so the runs do not
  // depend on what resizing leaves in row 0.
  const Record80 own = b.state.tables.stationRecord[0];
  b.state.tables.SizeStationTable(capacity);
  b.state.tables.stationRecord[0] = own;
  for (int n = 1; n < capacity; ++n) AddStation(b.state, b.platform, Line(n, 0).substr(0, 6));
}

void BM_KnownStationLine(benchmark::State& state) {
  const int capacity = static_cast<int>(state.range(0));
  BenchStation b;
  Fill(b, capacity);
  std::vector<std::string> lines;
  // Spreads about 512 lines over a big table and builds them ahead of the timed loop: 5000 rows
  // give a stride of 9 and 556 lines, 340 rows a stride of 1 and 339 lines.
  for (int n = 1; n < capacity; n += std::max(1, capacity / 512)) lines.push_back(Line(n, 1));
  std::size_t next = 0;
  for (auto _ : state) {
    b.Receive(lines[next]);
    if (++next == lines.size()) next = 0;
    b.clock.Advance(0.05);
  }
  state.counters["rows"] = b.state.tables.stationCount;
}
BENCHMARK(BM_KnownStationLine)->Arg(340)->Arg(5000)->Arg(20000);

void BM_NewStationIntoFullTable(benchmark::State& state) {
  const int capacity = static_cast<int>(state.range(0));
  BenchStation b;
  Fill(b, capacity);
  int n = capacity;
  for (auto _ : state) {
    // Counting up from capacity gives a name that neither Fill nor an earlier pass used.
    b.Receive(Line(++n, 2));
    b.clock.Advance(0.05);
  }
  state.counters["rows"] = b.state.tables.stationCount;
}
BENCHMARK(BM_NewStationIntoFullTable)->Arg(340)->Arg(5000)->Arg(20000);

void BM_SortByTime(benchmark::State& state) {
  const int capacity = static_cast<int>(state.range(0));
  BenchStation b;
  Fill(b, capacity);
  Tables& t = b.state.tables;
  for (auto _ : state) {
    state.PauseTiming();
    // The stamps are scattered again before each pass, untimed, because the last pass sorted these
    // rows. Row 1 gets 081331z.
    for (int r = 1; r < capacity; ++r) {
      char stamp[16];
      std::snprintf(stamp, sizeof stamp, "%02d%02d%02dz", 1 + (r * 7) % 28, (r * 13) % 24,
                    (r * 31) % 60);
      t.stationRecord[r].Put(rec::kStamp, stamp);
    }
    t.sortStationsNext = true;
    state.ResumeTiming();
    SortByTime(b.state, b.platform);
  }
}
BENCHMARK(BM_SortByTime)->Arg(340)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ShiftHourSlots(benchmark::State& state) {
  BenchStation b;
  Fill(b, static_cast<int>(state.range(0)));
  for (auto _ : state) ShiftHourSlots(b.state);
}
BENCHMARK(BM_ShiftHourSlots)->Arg(340)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo::bench
