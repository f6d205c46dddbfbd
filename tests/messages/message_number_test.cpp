#include <gtest/gtest.h>

#include "decode/message_number.h"
#include "decode/outgoing_line.h"
#include "decode/reply_ack_peers.h"

namespace kivo {
namespace {

TEST(MessageNumber, BothFormsAndTheTextsThatCarryNone) {
  const struct {
    const char* text;
    const char* before;
    const char* number;
    const char* freeAck;
    bool replyAck;
  } kCases[] = {
      {"Meet at 8{12", "Meet at 8", "12", "", false},
      {"Meet at 8{12345", "Meet at 8", "12345", "", false},
      {"hello there{AB}CD", "hello there", "AB", "CD", true},
      {"hello there{AB}", "hello there", "AB", "", true},
      {"hello there{AB}CD  ", "hello there", "AB", "CD", true},  // trailing blanks
      {"hello{1}", "hello", "1", "", true},
      {"a {brace} inside{7", "a {brace} inside", "7", "", false},
      {"Hi    {3", "Hi    ", "3", "", false},
      // No number: none, an empty one, too long, blanks, a brace alone.
      {"no number here", "no number here", "", "", false},
      {"Meet at 8{", "Meet at 8{", "", "", false},
      {"Meet at 8{123456", "Meet at 8{123456", "", "", false},
      {"see {this one}", "see {this one}", "", "", false},
      {"x{}CD", "x{}CD", "", "", false},
      {"x{AB}CDEFGH", "x{AB}CDEFGH", "", "", false},
      {"{{{{", "{{{{", "", "", false},
      {"", "", "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const MessageNumber n = ParseMessageNumber(c.text);
    EXPECT_EQ(n.text, c.before);
    EXPECT_EQ(n.number, c.number);
    EXPECT_EQ(n.freeAck, c.freeAck);
    EXPECT_EQ(n.replyAck, c.replyAck);
  }
}

TEST(MessageNumber, AnswersAndOwnNumbers) {
  EXPECT_EQ(AnswerText(ParseMessageNumber("hi{12345")), "ack12345");
  EXPECT_EQ(AnswerText(ParseMessageNumber("hi{AB}CD")), "ackAB}");
  EXPECT_EQ(AnswerText(ParseMessageNumber("hi{AB}"), "rej"), "rejAB}");
  const struct {
    const char* afterAck;
    const char* number;
  } kAcks[] = {{"12", "12"}, {"AB}", "AB"}, {"AB} ", "AB"}, {"", ""}, {"}", ""}, {"7\r", "7"}};
  for (const auto& c : kAcks) {
    SCOPED_TRACE(c.afterAck);
    EXPECT_EQ(AckedNumber(c.afterAck), c.number);
  }
  EXPECT_EQ(NumberSuffix("7", false), "{7");
  EXPECT_EQ(NumberSuffix("05", true), "{05}");
  EXPECT_EQ(NumberSuffix("05", true, "AB"), "{05}AB");
  EXPECT_EQ(ReplyAckNumber(1), "01");
  EXPECT_EQ(ReplyAckNumber(99), "99");
  EXPECT_EQ(ReplyAckNumber(123), "23");
}

TEST(OutgoingLine, StatesMarksAndNumbers) {
  const struct {
    const char* line;
    LineState state;
    const char* text;
    const char* number;
    bool replyAck;
  } kCases[] = {
      {"To N3CHAT   :Hello there{3", LineState::kWaiting, "Hello there", "3", false},
      {"To N3CHAT   *Hello there{AB}", LineState::kAcked, "Hello there", "AB", true},
      {"To N3CHAT   !Hello there{AB}", LineState::kGivenUp, "Hello there", "AB", true},
      // As lines were acknowledged before: the mark over the text.
      {"To B0B      *ACK*  {12", LineState::kAcked, "ACK*  ", "12", false},
      {"To B0B      *ack*  {12", LineState::kAcked, "ack*  ", "12", false},
      {"To B0B", LineState::kWaiting, "", "", false},
      {"", LineState::kWaiting, "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(OutgoingState(c.line), c.state);
    EXPECT_EQ(OutgoingText(c.line), c.text);
    EXPECT_EQ(OutgoingNumber(c.line), c.number);
    EXPECT_EQ(ReplyAckLine(c.line), c.replyAck);
  }
  std::string line = "To N3CHAT   :Hello there{3";
  MarkOutgoing(line, LineState::kAcked);
  EXPECT_EQ(line, "To N3CHAT   *Hello there{3");
  MarkOutgoing(line, LineState::kGivenUp);
  EXPECT_EQ(line, "To N3CHAT   !Hello there{3");
  std::string shortLine = "To";
  MarkOutgoing(shortLine, LineState::kAcked);
  EXPECT_EQ(shortLine, "To          *");
  EXPECT_EQ(StateWord(LineState::kWaiting), "waiting");
  EXPECT_EQ(StateWord(LineState::kAcked), "*ACK*");
  EXPECT_EQ(StateWord(LineState::kGivenUp), "gave up");
}

TEST(ReplyAckPeers, KeepsTheLastNumberAndDropsTheStationHeardLongestAgo) {
  ReplyAckPeers peers;
  EXPECT_EQ(peers.Find("N3CHAT   "), nullptr);
  peers.Heard("N3CHAT   ", "01");
  peers.Heard("N3CHAT   ", "02");
  ASSERT_NE(peers.Find("N3CHAT   "), nullptr);
  EXPECT_EQ(peers.Find("N3CHAT   ")->lastNumber, "02");
  for (int i = 0; i < kReplyAckPeers; ++i) {
    const std::string call = "K" + std::to_string(100 + i) + "AB   ";
    peers.Heard(call, "AA");
    if (i == 0) peers.Heard("N3CHAT   ", "03");  // heard again: kept longer
  }
  EXPECT_EQ(peers.Find("K100AB   "), nullptr);  // the oldest gave its row away
  ASSERT_NE(peers.Find("N3CHAT   "), nullptr);
  EXPECT_EQ(peers.Find("N3CHAT   ")->lastNumber, "03");
  EXPECT_EQ(peers.Find(""), nullptr);
}

}  // namespace
}  // namespace kivo
