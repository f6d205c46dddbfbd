#include "archive/archive_settings.h"

#include "files/start_settings.h"

namespace kivo {
namespace {

constexpr int64_t kMaxDays = 3650;
constexpr int64_t kMaxMegabytes = 1000000;
constexpr int64_t kMegabyte = 1024 * 1024;

}  // namespace

ArchiveSettings ReadArchiveSettings(Files& files, std::string& why) {
  ArchiveSettings s;
  int64_t days = s.days;
  int64_t megabytes = s.maxBytes / kMegabyte;
  std::string bad;
  ReadStartNumber(files, "archive_days", 0, kMaxDays, days,
                  "the archive keeps " + std::to_string(days) + " days", bad);
  why = bad;
  bad.clear();
  ReadStartNumber(files, "archive_mb", 1, kMaxMegabytes, megabytes,
                  "the archive keeps " + std::to_string(megabytes) + " MB", bad);
  if (!bad.empty()) why += (why.empty() ? "" : "\n") + bad;
  s.days = static_cast<int>(days);
  s.maxBytes = megabytes * kMegabyte;
  return s;
}

}  // namespace kivo
