#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace kivo {

// A mouse click from the browser, in screen coordinates.
struct ConsoleClick {
  int x = 0;
  int y = 0;
  int buttons = 1;  // bit 0 left, bit 1 right
};

// A question about one station's archived lines, as the browser asked it.
struct HistoryAsk {
  uint64_t id = 0;
  std::string call;
  std::string since;  // as given; empty: the last 24 hours
  std::string until;  // as given; empty: now
};

// Questions of the web map that are about no one station; a call never
// begins with "@".
inline constexpr std::string_view kBaseLayerQuestion = "@base?";  // + "bbox=W,S,E,N"
inline constexpr std::string_view kSymbolQuestion = "@symbol/";   // + four hex digits
inline constexpr std::string_view kTracksQuestion = "@tracks";

// What the station answers: an HTTP status and the body.
struct ConsoleAnswer {
  int status = 200;
  std::string body;
};

// The order to queue a message ("message\nTO\nTEXT"), and the fields read
// back off one; false for another order.
std::string MessageOrder(std::string_view to, std::string_view text);
bool ReadMessageOrder(std::string_view order, std::string_view& to, std::string_view& text);
// The order to hook a station on the station's screen ("hook\nCALL"), and
// the call read back off one; false for another order.
std::string HookOrder(std::string_view call);
bool ReadHookOrder(std::string_view order, std::string_view& call);

// The one meeting point of the web server's threads and the station's loop.
// The server pushes keys and clicks and takes frames and snapshots; the loop
// takes the input and publishes. Neither side ever waits for the other: a
// full queue drops input, and the loop publishes without knowing who reads.
class ConsoleQueue {
 public:
  static constexpr std::size_t kInputCapacity = 64;

  enum class Snapshot { kStations, kGeoJson, kStatus, kMetrics };

  // The loop's answer to a question about one station.
  struct Reply {
    int status = 503;  // 503: the loop did not answer in time
    std::string type;  // the content type
    std::string body;
  };
  static constexpr std::size_t kQuestionCapacity = 8;

  struct Frame {
    uint64_t number = 0;                     // 0: nothing published yet
    std::shared_ptr<const std::string> png;  // never null once published
  };

  // Server side. False when the station has not taken the last 64 yet.
  bool PushKey(Key key);
  bool PushClick(ConsoleClick click);
  // The newest frame once it is newer than `after`, or after the wait (or at
  // Close) whatever is newest.
  Frame WaitFrame(uint64_t after, std::chrono::milliseconds wait);
  // Asks the loop for fresh snapshots and waits up to `wait` for them; the
  // newest one published either way.
  std::string TakeSnapshot(Snapshot which, std::chrono::milliseconds wait);
  // Asks the loop about a station's archive and waits up to `wait` for the
  // answer; none when the loop did not answer in time (or 64 asks wait).
  std::optional<ConsoleAnswer> AskHistory(HistoryAsk ask, std::chrono::milliseconds wait);
  // Asks the loop about one station, e.g. "W1DIG/telemetry.png?hours=6",
  // and waits up to `wait` for the reply; 429 when too many wait already.
  Reply Ask(std::string question, std::chrono::milliseconds wait);
  // An order that changes the station (e.g. a message to queue), carried out
  // by the loop where it takes keys, never in a prompt's pass; 503 when the
  // loop did not take it within `wait` (it is then withdrawn, never carried
  // out late). One the loop has taken is always waited for to its answer.
  Reply Order(std::string order, std::chrono::milliseconds wait);
  // The live map's changes after sequence number `after`, waiting up to
  // `wait` for one; reset when the ring no longer holds them all (the
  // watcher starts again from the whole table).
  struct Changes {
    uint64_t upTo = 0;
    bool reset = false;
    std::vector<std::string> items;
  };
  Changes WaitChanges(uint64_t after, std::chrono::milliseconds wait);
  // The newest change's number, where a new watcher starts.
  uint64_t changeNumber() const;
  // A map watcher comes and goes; the loop looks for changes only while one watches.
  void Watch(bool on) { mapWatchers_.fetch_add(on ? 1 : -1, std::memory_order_acq_rel); }
  // Wakes every waiting request for good (the program is ending).
  void Close();

  // Station side.
  std::optional<Key> PopKey();
  void DropKeys();
  std::optional<ConsoleClick> PopClick();
  void PublishFrame(std::string png);
  bool MapWatched() const { return mapWatchers_.load(std::memory_order_acquire) > 0; }
  void PublishChanges(std::vector<std::string> items);
  // True while a request waits for snapshots; cheap enough for every pass.
  bool SnapshotsWanted() const { return wanted_.load(std::memory_order_acquire); }
  // A question waiting for the loop (its number and text), oldest first.
  bool QuestionsWaiting() const { return questioned_.load(std::memory_order_acquire); }
  std::optional<std::pair<uint64_t, std::string>> TakeQuestion();
  // An order waiting for the loop, oldest first; answered with AnswerQuestion.
  bool OrdersWaiting() const { return ordered_.load(std::memory_order_acquire); }
  std::optional<std::pair<uint64_t, std::string>> TakeOrder();
  // A reply for a question nobody waits for any more is dropped.
  void AnswerQuestion(uint64_t number, Reply reply);
  void PublishSnapshots(std::string stations, std::string geoJson, std::string status,
                        std::string metrics);
  // The number of frames published so far.
  uint64_t frames() const;
  // True while an archive question waits; cheap enough for every pass.
  bool HistoryAsked() const { return asked_.load(std::memory_order_acquire); }
  std::optional<HistoryAsk> TakeHistoryAsk();
  // An answer nobody waits for any more is dropped.
  void AnswerHistory(uint64_t id, ConsoleAnswer answer);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Key> keys_;
  std::deque<ConsoleClick> clicks_;
  Frame frame_;
  std::array<std::string, 4> snapshots_{"[]", "{\"type\":\"FeatureCollection\",\"features\":[]}",
                                        "{}", ""};
  uint64_t snapshotNumber_ = 0;
  std::atomic<bool> wanted_{false};
  std::deque<HistoryAsk> asks_;
  std::set<uint64_t> waiting_;
  std::map<uint64_t, ConsoleAnswer> answers_;
  uint64_t lastAsk_ = 0;
  using Pending = std::deque<std::pair<uint64_t, std::string>>;
  Pending questions_;
  std::deque<std::pair<uint64_t, std::optional<Reply>>> awaited_;  // at most kQuestionCapacity
  // Under the lock: a question's or order's place among the awaited, its
  // entry in the line, and its answer (or 503) taken out of both.
  decltype(awaited_)::iterator Awaited(uint64_t number);
  uint64_t Put(Pending& into, std::atomic<bool>& flag, std::string text);
  Reply Withdraw(uint64_t number, Pending& from, std::atomic<bool>& flag);
  uint64_t questionNumber_ = 0;
  std::atomic<bool> questioned_{false};  // apart from the archive's, so neither clears the other
  Pending orders_;                       // not yet taken; awaited as questions are
  std::atomic<bool> ordered_{false};
  std::atomic<bool> asked_{false};
  static constexpr std::size_t kChangeRing = 8192;
  std::deque<std::string> changes_;  // the newest kChangeRing, the last numbered changeNumber_
  uint64_t changeNumber_ = 0;
  std::atomic<int> mapWatchers_{0};
  bool closed_ = false;
};

}  // namespace kivo
