#include "archive/archive.h"

#include <algorithm>
#include <chrono>

#include "archive/archive_db.h"

namespace kivo {
namespace {

// A burst wakes the writer before its second is up, so the queue keeps room.
constexpr std::size_t kBatchWake = 8192;
constexpr auto kCommitEvery = std::chrono::seconds(1);
constexpr int64_t kPruneEverySec = 3600;  // station time between age prunes

}  // namespace

Archive::Archive(std::string hostPath, ArchiveSettings settings, std::size_t queueCapacity)
    : path_(std::move(hostPath)),
      settings_(settings),
      capacity_(queueCapacity),
      db_(std::make_unique<ArchiveDb>()) {
  // Opened here, so that what the start finds is told before anything else
  // the station shows; the slow check of every page waits for the thread.
  OpenDb(false);
  writer_ = std::thread([this] { Run(); });
}

Archive::~Archive() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void Archive::Push(ArchiveLine line) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++pushed_;
  if (stopped_ || queue_.size() >= capacity_) {
    ++counts_.missed;
    ++settled_;
    return;
  }
  queue_.push_back(std::move(line));
  if (queue_.size() == kBatchWake) wake_.notify_one();
}

void Archive::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t target = pushed_;
  flushWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [&] { return settled_ >= target; });
}

bool Archive::TakeNotice(std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (notices_.empty()) return false;
  text = std::move(notices_.front());
  notices_.pop_front();
  return true;
}

ArchiveCounts Archive::Counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

bool Archive::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

void Archive::Notice(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  notices_.push_back(std::move(text));
}

void Archive::Stop(const std::string& notice) {
  db_->Close();
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  notices_.push_back(notice);
}

void Archive::StartAfresh() {
  db_->Close();
  const std::string aside = MoveArchiveAside(path_);
  if (aside.empty()) {
    Stop(std::string(kArchiveName) + " is damaged and cannot be moved aside: archive stopped");
    return;
  }
  Notice(std::string(kArchiveName) + " was damaged: kept as " + aside + ", a new archive started");
  OpenDb(false);
}

void Archive::OpenDb(bool check) {
  std::string why;
  ArchiveStatus status = db_->Open(path_, true, check, why);
  if (status == ArchiveStatus::kDamaged) return StartAfresh();
  if (status == ArchiveStatus::kFull) {
    Stop(std::string(kArchiveName) + ": the disk is full; archive stopped, the station goes on");
  } else if (status != ArchiveStatus::kOk) {
    Stop(std::string(kArchiveName) + ": " + why + "; archive stopped, the station goes on");
  }
}

void Archive::WriteBatch(std::vector<ArchiveLine>& batch) {
  const auto lost = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    counts_.missed += static_cast<int64_t>(batch.size());
  };
  if (!db_->open()) return lost();
  std::string why;
  ArchiveStatus status = db_->Insert(batch, why);
  if (status == ArchiveStatus::kDamaged) {
    StartAfresh();
    if (!db_->open()) return lost();
    status = db_->Insert(batch, why);
  }
  if (status == ArchiveStatus::kFull) {
    Stop(std::string(kArchiveName) + ": the disk is full; archive stopped, the station goes on");
  } else if (status != ArchiveStatus::kOk) {
    Stop(std::string(kArchiveName) + ": " + why + "; archive stopped, the station goes on");
  }
  if (status != ArchiveStatus::kOk) return lost();
  int64_t newest = 0;
  for (const ArchiveLine& l : batch) newest = std::max(newest, l.utcSeconds);
  int64_t removed = 0;
  if (!pruned_ || newest - lastPruneUtc_ >= kPruneEverySec) {
    pruned_ = true;
    lastPruneUtc_ = newest;
    status = db_->Prune(newest, settings_.days, settings_.maxBytes, removed, why);
  } else if (db_->UsedBytes() > settings_.maxBytes) {
    status = db_->Prune(newest, 0, settings_.maxBytes, removed, why);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  counts_.written += static_cast<int64_t>(batch.size());
  counts_.pruned += removed;
}

void Archive::Run() {
  if (db_->open()) {
    std::string why;
    if (db_->Check(why) == ArchiveStatus::kDamaged) StartAfresh();
  }
  std::vector<ArchiveLine> batch;
  for (bool ending = false; !ending;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, kCommitEvery,
                     [&] { return ending_ || flushWanted_ || queue_.size() >= kBatchWake; });
      batch.swap(queue_);
      flushWanted_ = false;
      ending = ending_;
    }
    if (!batch.empty()) WriteBatch(batch);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      settled_ += batch.size();
      // A flush asked while this batch was written waits for the next.
      if (ending && !queue_.empty()) ending = false;
    }
    done_.notify_all();
    batch.clear();
  }
  db_->Close();
}

}  // namespace kivo
