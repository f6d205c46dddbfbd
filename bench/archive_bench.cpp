// The archive's figures: sustained inserts on one core, bytes per line on
// disk with the indexes, and one station's day read back from a large
// archive. The lines are the packet corpus with its senders' SSIDs varied,
// so that the archive holds many stations, spread over 30 days.
//
//   kivo_archive_bench CORPUS [LINES] [DIR]
// prints "name value" lines for bench/run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_db.h"
#include "archive/archive_query.h"

namespace kivo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kStartUtc = 1767225600;  // 2026-01-01
constexpr int64_t kSpanSec = 30 * 86400;
constexpr std::size_t kBatch = 8192;  // what the writer takes at most between wake-ups

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// e.g. "...:!4903.50N/07201.75W-": an uncompressed position after the data type.
bool ReadPosition(const std::string& raw, ArchiveLine& a) {
  const std::size_t colon = raw.find(':');
  if (colon == std::string::npos || colon + 20 > raw.size()) return false;
  std::size_t at = colon + 2;
  if (a.kind == '@' || a.kind == '/') at += 7;
  if (a.kind != '!' && a.kind != '=' && a.kind != '@' && a.kind != '/') return false;
  if (at + 19 > raw.size()) return false;
  int latD = 0, lonD = 0;
  double latM = 0, lonM = 0;
  char ns = 0, table = 0, ew = 0, code = 0;
  if (std::sscanf(raw.c_str() + at, "%2d%5lf%c%c%3d%5lf%c%c", &latD, &latM, &ns, &table, &lonD,
                  &lonM, &ew, &code) != 8)
    return false;
  a.hasPosition = true;
  a.lat = (latD + latM / 60) * (ns == 'S' ? -1 : 1);
  a.lon = (lonD + lonM / 60) * (ew == 'E' ? -1 : 1);
  a.symbol = std::string{table, code};
  return true;
}

std::vector<ArchiveLine> Templates(const std::string& corpus) {
  std::vector<ArchiveLine> out;
  std::ifstream in(corpus, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ArchiveLine a;
    if (!ReadLineFields(line, a)) continue;
    a.raw = line;
    a.port = 2;
    ReadPosition(line, a);
    out.push_back(std::move(a));
  }
  return out;
}

// The i-th line: a corpus line whose sender carries SSID i / corpus % 16.
ArchiveLine Make(const std::vector<ArchiveLine>& t, int64_t i, int64_t total) {
  ArchiveLine a = t[static_cast<std::size_t>(i) % t.size()];
  std::string base = a.source.substr(0, a.source.find('-'));
  base = base.substr(0, 6);
  const std::string call = base + "-" + std::to_string((i / static_cast<int64_t>(t.size())) % 16);
  a.raw = call + a.raw.substr(a.source.size());
  a.source = call;
  a.utcSeconds = kStartUtc + i * kSpanSec / total;
  return a;
}

}  // namespace
}  // namespace kivo

int main(int argc, char** argv) {
  using namespace kivo;
  if (argc < 2) {
    std::fprintf(stderr, "usage: kivo_archive_bench CORPUS [LINES] [DIR]\n");
    return 2;
  }
  const int64_t total = argc > 2 ? std::atoll(argv[2]) : 10000000;
  const std::string dir = argc > 3 ? argv[3] : ".";
  const std::vector<ArchiveLine> templates = Templates(argv[1]);
  if (templates.empty()) return 1;

  // Sustained inserts: the writer's own transactions, one thread, no pruning.
  const std::string path = dir + "/ARCHIVE.DB";
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  double insertSec = 0;
  std::map<std::string, int64_t> perCall;
  {
    ArchiveDb db;
    std::string why;
    if (db.Open(path, true, false, why) != ArchiveStatus::kOk) {
      std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), why.c_str());
      return 1;
    }
    std::vector<ArchiveLine> batch;
    batch.reserve(kBatch);
    for (int64_t i = 0; i < total;) {
      batch.clear();
      for (; i < total && batch.size() < kBatch; ++i) {
        batch.push_back(Make(templates, i, total));
        ++perCall[batch.back().source];
      }
      const auto t0 = Clock::now();
      if (db.Insert(batch, why) != ArchiveStatus::kOk) {
        std::fprintf(stderr, "insert failed: %s\n", why.c_str());
        return 1;
      }
      insertSec += Since(t0);
    }
    const auto t0 = Clock::now();
    db.Close();  // the last checkpoint belongs to the writing
    insertSec += Since(t0);
  }
  std::ifstream size(path, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<double>(size.tellg());

  // The same lines through the station's queue and writer thread, a smaller run.
  const int64_t queued = std::min<int64_t>(total, 1000000);
  const std::string qpath = dir + "/QUEUED.DB";
  std::remove(qpath.c_str());
  double queuedSec = 0;
  {
    Archive archive(qpath, ArchiveSettings{0, INT64_MAX});
    const auto t0 = Clock::now();
    for (int64_t i = 0; i < queued; i += 50000) {
      for (int64_t j = i; j < std::min(queued, i + 50000); ++j)
        archive.Push(Make(templates, j, total));
      archive.Flush();
    }
    queuedSec = Since(t0);
    if (archive.Counts().missed != 0) std::fprintf(stderr, "the queue missed lines\n");
  }
  std::remove(qpath.c_str());

  // One station's day in the middle of the month, the busiest station.
  const auto busiest = std::max_element(perCall.begin(), perCall.end(),
                                        [](auto& a, auto& b) { return a.second < b.second; });
  const int64_t day = kStartUtc + 15 * 86400;
  std::vector<double> ms;
  std::size_t rows = 0;
  for (int k = 0; k < 21; ++k) {
    std::vector<ArchiveLine> lines;
    std::string why;
    const auto t0 = Clock::now();
    ReadArchive(path, busiest->first, day, day + 86399, lines, why);
    ms.push_back(Since(t0) * 1000);
    rows = lines.size();
  }
  std::sort(ms.begin(), ms.end());

  std::printf("archive_lines %lld\n", static_cast<long long>(total));
  std::printf("archive_stations %zu\n", perCall.size());
  std::printf("archive_insert_lps %.0f\n", static_cast<double>(total) / insertSec);
  std::printf("archive_queued_lps %.0f\n", static_cast<double>(queued) / queuedSec);
  std::printf("archive_bytes_per_line %.1f\n", bytes / static_cast<double>(total));
  std::printf("archive_day_query_ms %.2f\n", ms[ms.size() / 2]);
  std::printf("archive_day_query_rows %zu\n", rows);
  std::printf("archive_day_query_call %s\n", busiest->first.c_str());
  return 0;
}
