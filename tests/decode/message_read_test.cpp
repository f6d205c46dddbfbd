#include "decode/message_read.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/header.h"

namespace kivo::test {
namespace {

// A message line and the own call in, what it is to the station out.
TEST(MessageReader, LineInValueOut) {
  const struct {
    const char* line;
    MessageForm form;
    const char* addressee;
    const char* number = "";
    const char* freeAck = "";
    bool replyAck = false;
    bool colonForm = true;
  } kCases[] = {
      {"W1AW>APRS::N0OWN    :Meet at 8{12", MessageForm::kText, "N0OWN", "12"},
      {"W1AW>APRS::n0own    :lower case addressee", MessageForm::kText, "N0OWN"},
      {"W1AW>APRS::N0OWN    :Meet at 8{AB}CD", MessageForm::kText, "N0OWN", "AB", "CD", true},
      {"W1AW>APRS::N0OWN    :ack12", MessageForm::kAck, "N0OWN", "12"},
      {"W1AW>APRS::N0OWN    :ACK7}", MessageForm::kAck, "N0OWN", "7"},
      {"W1AW>APRS::N0OWN    :rej12", MessageForm::kRej, "N0OWN"},
      {"W1AW>APRS::N0OWN    :?APRSP", MessageForm::kQuery, "N0OWN"},
      {"W1AW>APRS::K1ABC    :hello there", MessageForm::kOthers, "K1ABC"},
      {"W1AW>APRS::BLN1     :Net tonight", MessageForm::kBulletin, "BLN1"},
      // A station's own channel names are a definition, whoever hears them.
      {"W1AW>APRS::W1AW     :PARM.Volts,Temp", MessageForm::kDefinition, "W1AW"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt;
    pkt.line = c.line;
    Settings s;
    ASSERT_TRUE(Parsepak(pkt, HeaderView::Of(s, "N0OWN    ")).accepted);
    // The dispatcher moves the header colon onto the payload's own colon.
    ++pkt.headerEnd;
    const MessageFound m = ReadMessage(pkt, "W1AW     ", "N0OWN    ");
    EXPECT_EQ(m.form, c.form);
    EXPECT_EQ(m.addressee, c.addressee);
    EXPECT_EQ(m.sender, "W1AW     ");
    EXPECT_EQ(m.number, c.number);
    if (c.form != MessageForm::kText) continue;
    EXPECT_EQ(m.freeAck, c.freeAck);
    EXPECT_EQ(m.replyAck, c.replyAck);
    EXPECT_EQ(m.colonForm, c.colonForm);
    EXPECT_TRUE(m.answer.empty());  // the store gives it
  }
  RcvPacket pkt;
  pkt.line = "W1AW>APRS::W1AW     :PARM.Volts,Temp";
  pkt.headerEnd = 11;
  const MessageFound d = ReadMessage(pkt, "W1AW     ", "N0OWN    ");
  EXPECT_EQ(d.definitionKey, "W1AW");
  EXPECT_EQ(d.definition, "PARM.Volts,Temp");
}

}  // namespace
}  // namespace kivo::test
