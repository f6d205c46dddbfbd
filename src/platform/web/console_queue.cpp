#include "platform/web/console_queue.h"

#include <algorithm>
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

bool ConsoleQueue::PushHook(std::string call) {
  std::lock_guard lock(mutex_);
  if (hooks_.size() >= kInputCapacity) return false;
  hooks_.push_back(std::move(call));
  return true;
}

std::optional<std::string> ConsoleQueue::PopHook() {
  std::lock_guard lock(mutex_);
  if (hooks_.empty()) return std::nullopt;
  std::string call = std::move(hooks_.front());
  hooks_.pop_front();
  return call;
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

std::optional<ConsoleAnswer> ConsoleQueue::AskHistory(HistoryAsk ask,
                                                      std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (closed_ || asks_.size() >= kInputCapacity) return std::nullopt;
  const uint64_t id = ask.id = ++lastAsk_;
  asks_.push_back(std::move(ask));
  waiting_.insert(id);
  asked_.store(true, std::memory_order_release);
  changed_.wait_for(lock, wait, [&] { return closed_ || answers_.count(id) > 0; });
  waiting_.erase(id);
  std::erase_if(asks_, [id](const HistoryAsk& a) { return a.id == id; });
  asked_.store(!asks_.empty(), std::memory_order_release);
  const auto it = answers_.find(id);
  if (it == answers_.end()) return std::nullopt;
  ConsoleAnswer answer = std::move(it->second);
  answers_.erase(it);
  return answer;
}

std::optional<HistoryAsk> ConsoleQueue::TakeHistoryAsk() {
  std::lock_guard lock(mutex_);
  if (asks_.empty()) {
    asked_.store(false, std::memory_order_release);
    return std::nullopt;
  }
  HistoryAsk ask = std::move(asks_.front());
  asks_.pop_front();
  asked_.store(!asks_.empty(), std::memory_order_release);
  return ask;
}

void ConsoleQueue::AnswerHistory(uint64_t id, ConsoleAnswer answer) {
  {
    std::lock_guard lock(mutex_);
    if (waiting_.count(id) == 0) return;
    answers_[id] = std::move(answer);
  }
  changed_.notify_all();
}

ConsoleQueue::Reply ConsoleQueue::Ask(std::string question, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (closed_ || awaited_.size() >= kQuestionCapacity) return Reply{429, "text/plain", ""};
  const uint64_t number = ++questionNumber_;
  questions_.emplace_back(number, std::move(question));
  awaited_.emplace_back(number, std::nullopt);
  questioned_.store(true, std::memory_order_release);
  auto mine = [&] {
    return std::find_if(awaited_.begin(), awaited_.end(),
                        [number](const auto& a) { return a.first == number; });
  };
  changed_.wait_for(lock, wait, [&] { return closed_ || mine()->second.has_value(); });
  Reply reply = mine()->second.value_or(Reply{});
  awaited_.erase(mine());
  // Unanswered, it is no question any more either.
  std::erase_if(questions_, [number](const auto& q) { return q.first == number; });
  questioned_.store(!questions_.empty(), std::memory_order_release);
  return reply;
}

std::optional<std::pair<uint64_t, std::string>> ConsoleQueue::TakeQuestion() {
  std::lock_guard lock(mutex_);
  if (questions_.empty()) return std::nullopt;
  auto q = std::move(questions_.front());
  questions_.pop_front();
  questioned_.store(!questions_.empty(), std::memory_order_release);
  return q;
}

void ConsoleQueue::AnswerQuestion(uint64_t number, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    for (auto& a : awaited_) {
      if (a.first == number) a.second = std::move(reply);
    }
  }
  changed_.notify_all();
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
