// A message entered in one piece, as the web console's form sends it: the
// same line, number and log row as one typed on the messages page, and a
// reason for every one it cannot take.
#include "decode/message_entry.h"

#include <gtest/gtest.h>

#include "msg_fixture.h"

namespace kivo {
namespace {

using test::MsgStation;
using ::testing::ElementsAre;

TEST(QueueMessage, TakesTheLineAsTheMessagesPageWouldAndSendsItAtOnce) {
  MsgStation s;
  const MessageEntry e = QueueMessage(s.st, s.p, " n3chat ", "Hi");
  EXPECT_TRUE(e.done) << e.reason;
  EXPECT_EQ(e.line, 1);
  EXPECT_EQ(e.number, "1");
  EXPECT_EQ(s.Out(1), "To N3CHAT   :Hi    {1");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":N3CHAT   :Hi    {1"));
  EXPECT_EQ(s.Traffic(), ">N3CHAT   241200:Hi    {1");
  EXPECT_NEAR(s.st.messages.msgsDue, s.Now() + 14.8, 0.01) << "retried on the usual schedule";

  // A second line to the same station waits for the first's ack; one with a saved path takes it.
  const MessageEntry second = QueueMessage(s.st, s.p, "N3CHAT", "Are you there?");
  EXPECT_EQ(second.line, 2);
  EXPECT_EQ(second.number, "2");
  EXPECT_TRUE(s.TakeSent().empty());
  EXPECT_TRUE(QueueMessage(s.st, s.p, "w1aw/ab", "via a saved path").done);
  EXPECT_EQ(s.Out(3), "AB W1AW     :via a saved path{3");
  EXPECT_EQ(s.st.screen.currentPage, "MAP") << "the station's own page stays";
}

TEST(QueueMessage, RefusesWhatTheOutgoingPathCannotCarry) {
  const struct {
    const char* to;
    std::string text;
    const char* reason;
  } kCases[] = {
      {"", "hello", "no addressee"},
      {"   ", "hello", "no addressee"},
      {"N0CALL-123", "hello", "the addressee has more than 9 characters"},
      {"N0 CALL", "hello", "the addressee may hold only letters, digits and \"-\""},
      {"N0CALL:", "hello", "the addressee may hold only letters, digits and \"-\""},
      {"N0CALL/A", "hello", "a saved path after \"/\" is two letters or digits"},
      {"N0CALL/A:", "hello", "a saved path after \"/\" is two letters or digits"},
      {"N0CALL", "", "no text"},
      {"N0CALL", "    ", "no text"},
      {"N0CALL", std::string(68, 'x'), "the text has more than 67 characters"},
      {"N0CALL", "two\nlines", "the text may hold only printable ASCII characters"},
      {"N0CALL", "caf\xc3\xa9", "the text may hold only printable ASCII characters"},
      {"N0CALL", "a{1", "the text may not hold \"|\", \"~\" or \"{\""},
      {"N0CALL", "a|b", "the text may not hold \"|\", \"~\" or \"{\""},
      {"N0CALL", "a~b", "the text may not hold \"|\", \"~\" or \"{\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.to) + " / " + c.text);
    MsgStation s;
    const MessageEntry e = QueueMessage(s.st, s.p, c.to, c.text);
    EXPECT_FALSE(e.done);
    EXPECT_EQ(e.reason, c.reason);
    EXPECT_EQ(s.st.tables.outgoingCount, 0);
    EXPECT_TRUE(s.TakeSent().empty());
  }
  MsgStation s;
  EXPECT_TRUE(QueueMessage(s.st, s.p, "N0CALL", std::string(67, 'x')).done) << "67 is the most";
}

TEST(QueueMessage, TheStationsStateCanRefuseTooAndALogNoteIsNoLine) {
  {
    MsgStation s;
    s.st.settings.locked = -1;
    EXPECT_EQ(QueueMessage(s.st, s.p, "N0CALL", "hello").reason, "the station is locked");
  }
  {
    MsgStation s;
    s.st.settings.stationMode = -1;
    EXPECT_EQ(QueueMessage(s.st, s.p, "N0CALL", "hello").reason,
              "the station is a slave: only bulletins go out");
    EXPECT_TRUE(QueueMessage(s.st, s.p, "BLN1", "a bulletin").done);
  }
  {
    MsgStation s;
    for (int i = 0; i < 22; ++i) s.AddOutgoing("To W1AW     :waiting{1");
    EXPECT_EQ(QueueMessage(s.st, s.p, "N0CALL", "hello").reason, "the message list is full");
    s.st.tables.outgoingMessages[5] = "To W1AW     *acked{1";
    EXPECT_TRUE(QueueMessage(s.st, s.p, "N0CALL", "hello").done) << "an acked line makes room";
    EXPECT_EQ(s.st.tables.outgoingCount, 22);
  }
  {
    MsgStation s;
    const MessageEntry e = QueueMessage(s.st, s.p, "log", "antenna up");
    EXPECT_TRUE(e.done);
    EXPECT_EQ(e.line, 0);
    EXPECT_EQ(s.st.tables.outgoingCount, 0);
    EXPECT_EQ(s.Traffic(), "LOG NOTE: 241200:antenna up");
  }
}

}  // namespace
}  // namespace kivo
