#include "platform/web/console_queue.h"

#include <utility>

namespace kivo {

bool ConsoleQueue::PushKey(Key key) {
  std::lock_guard lock(mutex_);
  if (keys_.size() >= kInputCapacity) return false;
  keys_.push_back(key);
  return true;
}

bool ConsoleQueue::PushClick(ConsoleClick click) {
  std::lock_guard lock(mutex_);
  if (clicks_.size() >= kInputCapacity) return false;
  clicks_.push_back(click);
  return true;
}

ConsoleQueue::Frame ConsoleQueue::WaitFrame(uint64_t after, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return closed_ || frame_.number > after; });
  return frame_;
}

std::string ConsoleQueue::TakeSnapshot(Snapshot which, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  const uint64_t asked = snapshotNumber_;
  wanted_.store(true, std::memory_order_release);
  changed_.wait_for(lock, wait, [&] { return closed_ || snapshotNumber_ > asked; });
  return snapshots_[static_cast<std::size_t>(which)];
}

void ConsoleQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

std::optional<Key> ConsoleQueue::PopKey() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void ConsoleQueue::DropKeys() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

std::optional<ConsoleClick> ConsoleQueue::PopClick() {
  std::lock_guard lock(mutex_);
  if (clicks_.empty()) return std::nullopt;
  const ConsoleClick c = clicks_.front();
  clicks_.pop_front();
  return c;
}

void ConsoleQueue::PublishFrame(std::string png) {
  auto shared = std::make_shared<const std::string>(std::move(png));
  {
    std::lock_guard lock(mutex_);
    frame_.png = std::move(shared);
    ++frame_.number;
  }
  changed_.notify_all();
}

void ConsoleQueue::PublishChanges(std::vector<std::string> items) {
  if (items.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (std::string& i : items) {
      changes_.push_back(std::move(i));
      ++changeNumber_;
      if (changes_.size() > kChangeRing) changes_.pop_front();
    }
  }
  changed_.notify_all();
}

uint64_t ConsoleQueue::changeNumber() const {
  std::lock_guard lock(mutex_);
  return changeNumber_;
}

ConsoleQueue::Changes ConsoleQueue::WaitChanges(uint64_t after, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return closed_ || changeNumber_ > after; });
  Changes out;
  out.upTo = changeNumber_;
  if (changeNumber_ <= after) return out;
  const uint64_t first = changeNumber_ - changes_.size() + 1;  // the oldest one held
  if (after + 1 < first) {
    out.reset = true;
    return out;
  }
  for (uint64_t n = after + 1; n <= changeNumber_; ++n) out.items.push_back(changes_[n - first]);
  return out;
}

uint64_t ConsoleQueue::frames() const {
  std::lock_guard lock(mutex_);
  return frame_.number;
}

void ConsoleQueue::PublishSnapshots(std::string stations, std::string geoJson, std::string status,
                                    std::string metrics) {
  {
    std::lock_guard lock(mutex_);
    snapshots_[0] = std::move(stations);
    snapshots_[1] = std::move(geoJson);
    snapshots_[2] = std::move(status);
    snapshots_[3] = std::move(metrics);
    ++snapshotNumber_;
    wanted_.store(false, std::memory_order_release);
  }
  changed_.notify_all();
}

}  // namespace kivo
