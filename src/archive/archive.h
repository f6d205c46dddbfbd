#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_line.h"
#include "archive/archive_settings.h"

namespace kivo {

class ArchiveDb;

// What the archive has done since it opened.
struct ArchiveCounts {
  int64_t written = 0;
  int64_t missed = 0;  // lines that found the queue full, or the archive stopped
  int64_t pruned = 0;
};

// The station's archive: the main loop hands lines over without ever waiting,
// and a thread of its own writes them in a transaction about every second and
// prunes by age and size. A damaged file is moved aside and a new one begun;
// a disk that refuses writes stops the archive (the station goes on). Each
// such event leaves one notice for the screen.
class Archive {
 public:
  static constexpr std::size_t kQueueCapacity = 65536;

  Archive(std::string hostPath, ArchiveSettings settings,
          std::size_t queueCapacity = kQueueCapacity);
  // Writes what is queued, then closes.
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Never waits: a full queue (or a stopped archive) counts the line as missed.
  void Push(ArchiveLine line);
  // Waits until every line pushed before has been written (or given up).
  void Flush();
  // The oldest notice not yet taken.
  bool TakeNotice(std::string& text);
  ArchiveCounts Counts() const;
  bool stopped() const;
  const std::string& hostPath() const { return path_; }

 private:
  void Run();
  void OpenDb(bool check);
  void StartAfresh();
  void WriteBatch(std::vector<ArchiveLine>& batch);
  void Stop(const std::string& notice);
  void Notice(std::string text);

  const std::string path_;
  const ArchiveSettings settings_;
  const std::size_t capacity_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<ArchiveLine> queue_;
  std::deque<std::string> notices_;
  ArchiveCounts counts_;
  uint64_t pushed_ = 0;   // lines handed over (written, missed or queued)
  uint64_t settled_ = 0;  // of them, lines written or given up
  bool stopped_ = false;
  bool ending_ = false;
  bool flushWanted_ = false;

  // Opened as the archive is made, then the writer thread's own.
  std::unique_ptr<ArchiveDb> db_;
  int64_t lastPruneUtc_ = 0;
  bool pruned_ = false;
  std::thread writer_;
};

}  // namespace kivo
