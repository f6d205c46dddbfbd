#include "platform/web/console_queue.h"

#include <algorithm>
#include <utility>

namespace kivo {

namespace {
constexpr std::string_view kMessageOrder = "message\n";
constexpr std::string_view kHookOrder = "hook\n";
}  // namespace

std::string MessageOrder(std::string_view to, std::string_view text) {
  // The addressee ends at the first line break: one of its own becomes
  // another character no call holds, so it is refused as the call it is.
  std::string call(to);
  std::replace(call.begin(), call.end(), '\n', '\r');
  return std::string(kMessageOrder) + call + "\n" + std::string(text);
}

bool ReadMessageOrder(std::string_view order, std::string_view& to, std::string_view& text) {
  if (order.substr(0, kMessageOrder.size()) != kMessageOrder) return false;
  order.remove_prefix(kMessageOrder.size());
  const std::size_t cut = order.find('\n');
  if (cut == std::string_view::npos) return false;
  to = order.substr(0, cut);
  text = order.substr(cut + 1);
  return true;
}

std::string HookOrder(std::string_view call) {
  return std::string(kHookOrder) + std::string(call);
}

bool ReadHookOrder(std::string_view order, std::string_view& call) {
  if (order.substr(0, kHookOrder.size()) != kHookOrder) return false;
  call = order.substr(kHookOrder.size());
  return true;
}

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
  // Noted under the lock before the request is raised, so only a later publish counts: asked at 4,
  // the wait ends at 5.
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

auto ConsoleQueue::Awaited(uint64_t number) -> decltype(awaited_)::iterator {
  return std::find_if(awaited_.begin(), awaited_.end(),
                      [number](const auto& a) { return a.first == number; });
}

uint64_t ConsoleQueue::Put(Pending& into, std::atomic<bool>& flag, std::string text) {
  const uint64_t number = ++questionNumber_;
  into.emplace_back(number, std::move(text));
  awaited_.emplace_back(number, std::nullopt);
  flag.store(true, std::memory_order_release);
  return number;
}

ConsoleQueue::Reply ConsoleQueue::Withdraw(uint64_t number, Pending& from,
                                           std::atomic<bool>& flag) {
  Reply reply = Awaited(number)->second.value_or(Reply{});
  awaited_.erase(Awaited(number));
  std::erase_if(from, [number](const auto& q) { return q.first == number; });
  flag.store(!from.empty(), std::memory_order_release);
  return reply;
}

ConsoleQueue::Reply ConsoleQueue::Ask(std::string question, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (closed_ || awaited_.size() >= kQuestionCapacity) return Reply{429, "text/plain", ""};
  const uint64_t number = Put(questions_, questioned_, std::move(question));
  changed_.wait_for(lock, wait, [&] { return closed_ || Awaited(number)->second.has_value(); });
  // Unanswered, it is no question any more either.
  return Withdraw(number, questions_, questioned_);
}

ConsoleQueue::Reply ConsoleQueue::Order(std::string order, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (closed_ || awaited_.size() >= kQuestionCapacity) return Reply{429, "text/plain", ""};
  const uint64_t number = Put(orders_, ordered_, std::move(order));
  auto answered = [&] { return closed_ || Awaited(number)->second.has_value(); };
  auto pending = [&] {
    return std::any_of(orders_.begin(), orders_.end(),
                       [number](const auto& o) { return o.first == number; });
  };
  // Taken means carried out: the answer follows within the loop's pass.
  changed_.wait_for(lock, wait, [&] { return answered() || !pending(); });
  changed_.wait(lock, [&] { return answered() || pending(); });
  return Withdraw(number, orders_, ordered_);
}

std::optional<std::pair<uint64_t, std::string>> ConsoleQueue::TakeOrder() {
  std::optional<std::pair<uint64_t, std::string>> o;
  {
    std::lock_guard lock(mutex_);
    if (orders_.empty()) return std::nullopt;
    o = std::move(orders_.front());
    orders_.pop_front();
    ordered_.store(!orders_.empty(), std::memory_order_release);
  }
  changed_.notify_all();  // its waiter now waits for the answer, however long the pass
  return o;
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
    // Set under the lock, so a waiter between its check and its sleep cannot miss the wake-up.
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
  // Readers share the old image by pointer, so replacing it leaves theirs intact.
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
