// The telemetry history: a report line received, filing into a full store
// (300 stations, 48 hours a minute apart), the backup's lines of a full
// store, and a graph page drawn and made a PNG as the web console asks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_station.h"
#include "gfx/png.h"
#include "telemetry/backup_lines.h"
#include "telemetry/graph.h"

namespace kivo::bench {
namespace {

constexpr int64_t kStart = 20454 * 86400LL;

std::string Call(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%05d", n);
  return buf;
}

// Every slot full: a telemetry and a weather point each minute for 48 hours.
void FillStore(TelemetryState& t) {
  WeatherValues w;
  for (int s = 0; s < kWeatherSeries; ++s) w.Set(s, static_cast<float>(s * 10));
  TelemetryReport r;
  r.present = 0x1F;
  r.hasBits = true;
  for (int n = 0; n < kHistoryStations; ++n) {
    for (int m = 0; m < kHistoryPoints; ++m) {
      r.values[0] = static_cast<float>(m % 256);
      w.v[kWxTemperature] = static_cast<float>(m % 100);
      FileTelemetry(t, Call(n), r, kStart + m * 60);
      FileWeather(t, Call(n), w, kStart + m * 60);
    }
  }
}

void BM_TelemetryReportLine(benchmark::State& state) {
  BenchStation b;
  int seq = 0;
  for (auto _ : state) {
    char line[96];
    std::snprintf(line, sizeof line, "W1DIG>APRS,WIDE2-1:T#%03d,%d,061,000,000,000,10000000",
                  seq % 1000, 100 + seq % 100);
    ++seq;
    b.Receive(line);
    b.clock.Advance(60);
  }
}
BENCHMARK(BM_TelemetryReportLine);

void BM_FileIntoAFullStore(benchmark::State& state) {
  static TelemetryState t;
  static bool filled = false;
  if (!filled) FillStore(t);
  filled = true;
  TelemetryReport r;
  r.present = 1;
  int64_t now = kStart + int64_t{kHistoryPoints} * 60;
  int n = 0;
  for (auto _ : state) {
    FileTelemetry(t, Call(n), r, now);
    n = (n + 1) % kHistoryStations;
    if (n == 0) now += 60;
  }
  state.counters["full_store_MB"] =
      static_cast<double>(kHistoryStations) * kHistoryPoints *
      static_cast<double>(sizeof(TelemetryPoint) + sizeof(WeatherPoint)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FileIntoAFullStore);

void BM_HistoryBackupLines(benchmark::State& state) {
  TelemetryState t;
  FillStore(t);
  std::size_t lines = 0;
  for (auto _ : state) {
    const std::vector<std::string> out = HistoryBackupLines(t);
    lines = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_HistoryBackupLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WeatherGraphPng(benchmark::State& state) {
  TelemetryState t;
  WeatherValues w;
  for (int s = 0; s < kWeatherSeries; ++s) w.Set(s, static_cast<float>(s));
  for (int m = 0; m < kHistoryPoints; ++m) {
    w.v[kWxTemperature] = static_cast<float>(40 + m % 30);
    FileWeather(t, "W1WX", w, kStart + m * 60);
  }
  const StationHistory* h = FindHistory(t, "W1WX");
  for (auto _ : state) {
    gfx::Screen screen;
    screen.SetMode(9);
    DrawGraphPage(screen, h, "W1WX", true, static_cast<int>(state.range(0)),
                  kStart + int64_t{kHistoryPoints} * 60);
    benchmark::DoNotOptimize(gfx::PngBytes(gfx::Capture(screen, 0)));
  }
}
BENCHMARK(BM_WeatherGraphPng)->Arg(1)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench
