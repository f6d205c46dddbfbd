#include "bench_station.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/station_table.h"
#include "decode/act_on_decoded.h"
#include "decode/do_rcv_pkt.h"
#include "platform/home.h"
#include "station/station.h"
#include "ui/stored_position.h"

#ifndef KIVO_BENCH_SOURCE_DIR
#define KIVO_BENCH_SOURCE_DIR "."
#endif

namespace kivo::bench {
namespace {

bool IsFile(const std::string& path) {
  struct stat sb {};
  return ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// mkdtemp rewrites the XXXXXX in place, so templ holds the real path afterwards.
std::string MakeTempHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kivo-bench-XXXXXX";
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary home");
  std::string why;
  if (PrepareHome(templ, InstallDataDir(), why) != 0) {
    throw std::runtime_error("cannot prepare the bench home: " + why);
  }
  return templ;
}

// FTW_DEPTH visits contents before their directory, so each directory is empty when removed;
// FTW_PHYS removes a symbolic link itself, not its target.
void RemoveTree(const std::string& path) {
  nftw(
      path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); },
      16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

std::string CorpusDir() {
  std::vector<std::string> candidates;
  if (const char* dir = std::getenv("KIVO_CORPUS_DIR"); dir && *dir) candidates.emplace_back(dir);
  if (const char* src = std::getenv("KIVO_SOURCE_DIR"); src && *src) {
    candidates.push_back(std::string(src) + "/../shared/corpus");
  }
  candidates.push_back(std::string(KIVO_BENCH_SOURCE_DIR) + "/../shared/corpus");
  for (const std::string& dir : candidates) {
    // A directory without the packet file is passed over, so a wrong KIVO_CORPUS_DIR falls through
    // to the next candidate.
    if (IsFile(dir + "/aprs/packets.txt")) return dir;
  }
  return {};
}

// The first call fixes the result, even an empty one; changing the environment later has no
// effect.
const std::vector<std::string>& CorpusLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    const std::string dir = CorpusDir();
    if (dir.empty()) return out;
    std::ifstream in(dir + "/aprs/packets.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }();
  return lines;
}

// Members are built in declaration order: home_ must precede files, and platform must come last.
BenchStation::BenchStation()
    : home_(MakeTempHome()), files(home_), platform{screen,  display, keys,  mouse,
                                                    serial,  speaker, clock, files,
                                                    printer, shell,   host} {
  // Start-up: configuration, map index, the first map; then a few quiet passes.
  host.SetRunSeconds(clock.Elapsed() + 3);
  RunStation(state, platform, {});
  host.SetRunSeconds(-1);
}

BenchStation::~BenchStation() {
  RemoveTree(home_);
}

void BenchStation::Receive(const std::string& line) {
  // As the main loop hands a line on: decode, store what was decoded, then
  // show what the decoder left for after the store.
  state.handover.positReady = false;
  state.handover.dispositionTag = "Hrd:";
  const DecodeResult r = DoRcvPkt(state, platform, line);
  if (state.tables.currentStation >= 0 && state.handover.positReady) StorePosition(state, platform);
  ActOnDecoded(state, platform, r);
  // 20 lines a second of the clock, as a busy channel brings them.
  clock.Advance(0.05);
}

void BenchStation::FillTable() {
  const std::vector<std::string>& lines = CorpusLines();
  // Fullness is checked only between passes: with capacity 340, no pass starts once stationCount
  // reaches 339.
  for (int pass = 0; pass < 2 && state.tables.stationCount < state.tables.StationCapacity() - 1;
       ++pass) {
    for (const std::string& line : lines) Receive(line);
  }
}

// Changes settings only; callers run SelectMap afterwards to pick the map.
void BenchStation::ViewCorpus(float rangeMiles) {
  state.settings.centerLat = 51.3F;
  state.settings.centerLon = -0.5F;  // west positive: half a degree east
  state.settings.mapRange = rangeMiles;
}

}  // namespace kivo::bench
