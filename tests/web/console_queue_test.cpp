#include "platform/web/console_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/web/console_devices.h"

namespace kivo {
namespace {

using std::chrono::milliseconds;

// An archive question waits for the loop's answer; one the loop never took
// is withdrawn at the timeout, and a late answer is dropped.
TEST(ConsoleQueue, HistoryAsksAreAnsweredByTheLoopOrWithdrawn) {
  ConsoleQueue q;
  EXPECT_FALSE(q.HistoryAsked());
  EXPECT_FALSE(q.AskHistory({0, "N0CALL", "", ""}, milliseconds(10)));
  EXPECT_FALSE(q.HistoryAsked()) << "the unanswered ask is gone";
  EXPECT_FALSE(q.TakeHistoryAsk());

  std::thread loop([&] {
    while (!q.HistoryAsked()) std::this_thread::yield();
    const auto ask = q.TakeHistoryAsk();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->call, "N1XYZ-9");
    EXPECT_EQ(ask->since, "2026-01-01");
    q.AnswerHistory(ask->id, {200, "{\"lines\":[]}"});
  });
  const auto answer = q.AskHistory({0, "N1XYZ-9", "2026-01-01", ""}, milliseconds(10000));
  loop.join();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "{\"lines\":[]}");
  q.AnswerHistory(12345, {200, "nobody asked"});  // dropped, not kept
  q.Close();
  EXPECT_FALSE(q.AskHistory({0, "N0CALL", "", ""}, milliseconds(10000))) << "closed: no wait";
}

// An order is the loop's to take where it takes keys, apart from the
// questions its yields answer; one not taken in time is withdrawn and never
// carried out late, one taken is waited for to its answer.
TEST(ConsoleQueue, OrdersAreTakenApartFromQuestionsAndNeverLate) {
  ConsoleQueue q;
  EXPECT_EQ(q.Order(MessageOrder("N0CALL", "hi"), milliseconds(10)).status, 503);
  EXPECT_FALSE(q.OrdersWaiting()) << "the unanswered order is gone";
  EXPECT_FALSE(q.TakeOrder());

  std::thread loop([&] {
    while (!q.OrdersWaiting()) std::this_thread::yield();
    EXPECT_FALSE(q.TakeQuestion()) << "a yield answering questions does not see it";
    const auto order = q.TakeOrder();
    ASSERT_TRUE(order);
    std::string_view to, text;
    ASSERT_TRUE(ReadMessageOrder(order->second, to, text));
    EXPECT_EQ(to, "W1AW");
    EXPECT_EQ(text, "a text: with\ncolons");
    // Taken, it is carried out however long the wait was.
    std::this_thread::sleep_for(milliseconds(200));
    q.AnswerQuestion(order->first, {200, "application/json", "{}"});
  });
  const ConsoleQueue::Reply reply =
      q.Order(MessageOrder("W1AW", "a text: with\ncolons"), milliseconds(50));
  loop.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "{}");
  std::string_view to, text;
  const std::string broken = MessageOrder("W1\nAW", "hi");
  ASSERT_TRUE(ReadMessageOrder(broken, to, text));
  EXPECT_EQ(to, "W1\rAW") << "a line break stays in the call, to be refused there";
  EXPECT_EQ(text, "hi");
  EXPECT_FALSE(ReadMessageOrder("key\nP", to, text));
  EXPECT_FALSE(ReadMessageOrder("message\nW1AW", to, text));
}

TEST(ConsoleQueue, KeysComeOutInOrderAndAFullQueueDropsTheRest) {
  ConsoleQueue q;
  for (std::size_t i = 0; i < ConsoleQueue::kInputCapacity; ++i)
    EXPECT_TRUE(q.PushKey(Key{static_cast<uint8_t>('a' + i % 26), 0}));
  EXPECT_FALSE(q.PushKey(Key{'!', 0}));
  for (std::size_t i = 0; i < ConsoleQueue::kInputCapacity; ++i) {
    const auto k = q.PopKey();
    ASSERT_TRUE(k);
    // The letters repeat after 26, enough to show a key out of its turn. The refused '!' must not
    // have pushed out the oldest key.
    EXPECT_EQ(k->ascii, 'a' + i % 26);
  }
  EXPECT_FALSE(q.PopKey());
  EXPECT_TRUE(q.PushKey(Key{0, 59}));
  q.DropKeys();
  EXPECT_FALSE(q.PopKey());
}

TEST(ConsoleQueue, ClicksAreBoundedApartFromKeys) {
  ConsoleQueue q;
  for (std::size_t i = 0; i < ConsoleQueue::kInputCapacity; ++i)
    EXPECT_TRUE(q.PushClick(ConsoleClick{int(i), 2, 1}));
  EXPECT_FALSE(q.PushClick(ConsoleClick{}));
  // Clicks are full at this point, yet a key still finds room: each kind has its own limit.
  EXPECT_TRUE(q.PushKey(Key{'P', 0}));
  EXPECT_EQ(q.PopClick()->x, 0);
  EXPECT_EQ(q.PopClick()->x, 1);
}

TEST(ConsoleQueue, AWaitForAFrameEndsWithTheNewestOne) {
  ConsoleQueue q;
  // Passing 0 says the reader holds no frame yet; 0 and a null picture come back while none was
  // published.
  EXPECT_EQ(q.WaitFrame(0, milliseconds(0)).number, 0U);
  EXPECT_EQ(q.WaitFrame(0, milliseconds(0)).png, nullptr);
  q.PublishFrame("one");
  q.PublishFrame("two");
  const ConsoleQueue::Frame f = q.WaitFrame(0, milliseconds(0));
  EXPECT_EQ(f.number, 2U);
  EXPECT_EQ(*f.png, "two");
  // A reader already holding frame 2 is woken by the third.
  std::thread station([&] { q.PublishFrame("three"); });
  // Works whether the thread publishes before or during the wait, because the wait is for a number
  // other than the 2 given, not for a signal.
  const ConsoleQueue::Frame g = q.WaitFrame(2, milliseconds(10000));
  station.join();
  EXPECT_EQ(g.number, 3U);
  EXPECT_EQ(*g.png, "three");
  // What a reader holds stays whole while newer frames replace it.
  q.PublishFrame("four");
  EXPECT_EQ(*f.png, "two");
}

TEST(ConsoleQueue, ASnapshotRequestIsAnsweredByTheLoop) {
  ConsoleQueue q;
  EXPECT_FALSE(q.SnapshotsWanted());
  std::thread station([&] {
    while (!q.SnapshotsWanted()) std::this_thread::yield();
    q.PublishSnapshots("[1]", "{\"g\":1}", "{\"s\":1}", "kivo_stations 1\n");
  });
  EXPECT_EQ(q.TakeSnapshot(ConsoleQueue::Snapshot::kStations, milliseconds(10000)), "[1]");
  station.join();
  EXPECT_FALSE(q.SnapshotsWanted());
  EXPECT_EQ(q.TakeSnapshot(ConsoleQueue::Snapshot::kGeoJson, milliseconds(0)), "{\"g\":1}");
  EXPECT_EQ(q.TakeSnapshot(ConsoleQueue::Snapshot::kStatus, milliseconds(0)), "{\"s\":1}");
}

TEST(ConsoleQueue, CloseWakesEveryWaiter) {
  ConsoleQueue q;
  // The close may come before either wait begins, so it has to last: a single wake-up would be
  // lost on the second wait.
  std::thread closer([&] { q.Close(); });
  EXPECT_EQ(q.WaitFrame(0, milliseconds(60000)).number, 0U);
  EXPECT_EQ(q.TakeSnapshot(ConsoleQueue::Snapshot::kStations, milliseconds(60000)), "[]");
  closer.join();
}

TEST(ConsoleDevices, LocalKeysComeFirstThenTheBrowsers) {
  FakeClock clock;
  ScriptedKeyboard script(clock);
  ConsoleQueue q;
  ConsoleKeyboard keys(q, script);
  ASSERT_TRUE(script.Type("A"));
  q.PushKey(Key{'B', 0});
  EXPECT_EQ(keys.Poll()->ascii, 'A');
  EXPECT_EQ(keys.Poll()->ascii, 'B');
  EXPECT_FALSE(keys.Poll());
  // This key is only in the queue, not in the script, so Flush has to empty the browser's side as
  // well.
  q.PushKey(Key{'C', 0});
  keys.Flush();
  EXPECT_FALSE(keys.Poll());
}

TEST(ConsoleDevices, AClickIsAPressAtItsPlaceThenARelease) {
  HeadlessMouse local;
  local.Set(10, 20, 0);
  ConsoleQueue q;
  ConsoleMouse mouse(q, local);
  // With no click waiting, the local mouse shows through.
  EXPECT_EQ(mouse.Read().x, 10);
  q.PushClick(ConsoleClick{300, 100, 1});
  q.PushClick(ConsoleClick{700, -5, 2});  // out of the screen: kept to its edge
  // One click takes two reads, press and then release at the same place, so a loop that polls sees
  // both. The second click waits until the first is released.
  MouseState m = mouse.Read();
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(m.y, 100);
  EXPECT_EQ(m.buttons, 1);
  m = mouse.Read();
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(m.buttons, 0);
  m = mouse.Read();
  // 700 is held to 639, the last column, and -5 to row 0.
  EXPECT_EQ(m.x, 639);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(m.buttons, 2);
  m = mouse.Read();
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(mouse.Read().x, 639);  // the pointer stays where it was clicked
}

}  // namespace
}  // namespace kivo
