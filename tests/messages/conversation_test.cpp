#include <gtest/gtest.h>

#include <deque>

#include "msg_fixture.h"
#include "station/periodic_pass.h"
#include "transmit/periodic.h"

namespace kivo {
namespace {

using test::MsgStation;

// Two stations on one simulated channel: what one writes to its TNC the
// other hears as a monitor line "CALL>APRS:payload".
struct Link {
  MsgStation a{"N0AAA"};
  MsgStation b{"N0BBB"};
  struct Event {
    double at;
    std::string what;  // "A>payload" sent by A, "B>payload" sent by B
  };
  std::vector<Event> events;
  bool dropNextFromA = false;

  Link() {
    for (MsgStation* s : {&a, &b}) {
      s->st.transmit.positDue = s->st.transmit.statusDue = 1e9;  // messages only
      s->st.screen.currentPage = "READ";
    }
  }

  // Delivers what either station sent until both are quiet.
  void Settle() {
    for (bool moved = true; moved;) {
      moved = false;
      for (std::string& line : a.TakeSent()) {
        moved = true;
        events.push_back({a.Now(), "A>" + line});
        if (dropNextFromA) {
          dropNextFromA = false;
          continue;
        }
        b.Receive("N0AAA>APRS:" + line);
      }
      for (std::string& line : b.TakeSent()) {
        moved = true;
        events.push_back({b.Now(), "B>" + line});
        a.Receive("N0BBB>APRS:" + line);
      }
    }
  }

  // Both clocks move together; the periodic pass runs every 5 s on each.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.5) {
      a.t.clock.Advance(0.5);
      b.t.clock.Advance(0.5);
      for (MsgStation* s : {&a, &b}) {
        if (s->Now() >= s->st.loop.periodicDue) {
          PeriodicPass(s->st, s->p);
          s->st.loop.periodicDue = s->Now() + 5;
        }
      }
      Settle();
    }
  }

  int Index(std::string_view what) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].what == what) return static_cast<int>(i);
    }
    return -1;
  }
  int LastIndex(std::string_view what) const {
    int last = -1;
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].what == what) last = static_cast<int>(i);
    }
    return last;
  }
};

TEST(Conversation, EachLineStartsOnlyAfterThePreviousAcknowledgement) {
  Link link;
  // A queues three lines to B; the first transmission of the first is lost.
  link.dropNextFromA = true;
  ASSERT_TRUE(link.a.t.keys.Type("N0BBB{Enter}line one{Enter}"));
  link.a.st.screen.lastCommand = "S";
  EnterMessage(link.a.st, link.a.p);
  link.Settle();
  for (const char* text : {"line two{Enter}", "line three{Enter}"}) {
    ASSERT_TRUE(link.a.t.keys.Type(text));
    link.a.st.screen.lastCommand = "";
    EnterMessage(link.a.st, link.a.p);
    link.Settle();
  }
  // Nothing but the first line has gone out so far.
  ASSERT_EQ(link.events.size(), 1u);
  link.Run(3000);

  const char* kLines[] = {":N0BBB    :line one{1", ":N0BBB    :line two{2",
                          ":N0BBB    :line three{3"};
  const char* kAcks[] = {":N0AAA    :ack1", ":N0AAA    :ack2", ":N0AAA    :ack3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kLines[i]);
    const int first = link.Index(std::string("A>") + kLines[i]);
    const int last = link.LastIndex(std::string("A>") + kLines[i]);
    const int ack = link.Index(std::string("B>") + kAcks[i]);
    ASSERT_GE(first, 0);
    ASSERT_GT(ack, last);  // B answers each line as it arrives
    // No retries after the acknowledgement, and the next line only after it.
    EXPECT_EQ(link.LastIndex(std::string("A>") + kLines[i]), last);
    if (i > 0) {
      const int previousAck = link.Index(std::string("B>") + kAcks[i - 1]);
      EXPECT_GT(first, previousAck);
    }
  }
  // The lost first transmission was repeated once, 14.8 s later.
  EXPECT_EQ(link.events[0].what, "A>:N0BBB    :line one{1");
  EXPECT_EQ(link.events[1].what, "A>:N0BBB    :line one{1");
  EXPECT_NEAR(link.events[1].at - link.events[0].at, 14.8, 5.1);
  EXPECT_EQ(link.events.size(), 7u);
  // Each line is marked acknowledged and keeps its whole text.
  EXPECT_EQ(link.a.Out(1), "To N0BBB    *line one{1");
  EXPECT_EQ(link.a.Out(2), "To N0BBB    *line two{2");
  EXPECT_EQ(link.a.Out(3), "To N0BBB    *line three{3");
  EXPECT_EQ(link.b.st.tables.incomingCount, 3);
  EXPECT_FALSE(link.a.st.messages.msgsActive);
}

}  // namespace
}  // namespace kivo
