#include "platform/kiss/text_tnc.h"

#include <gtest/gtest.h>

namespace kivo::kiss {
namespace {

// Sends text to the TNC; returns what it answered.
std::string Say(TextModeTnc& tnc, std::string_view text, std::vector<Ax25Frame>* frames = nullptr) {
  std::vector<Ax25Frame> sink;
  tnc.FromStation(text, frames ? *frames : sink);
  return tnc.TakeOutput();
}

TEST(TextModeTnc, TakesTheInitialisationDialogue) {
  TextModeTnc tnc;
  EXPECT_EQ(tnc.TakeOutput(), "\r\ncmd:");  // it starts in command mode
  EXPECT_FALSE(tnc.conversing());
  // What the station sends to bring a TNC up, file lines included.
  std::vector<Ax25Frame> frames;
  EXPECT_EQ(Say(tnc, "\x03\x03\x03", &frames), "\r\ncmd:\r\ncmd:\r\ncmd:");
  EXPECT_EQ(Say(tnc, "ECHO OFF\r", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "\r", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "UN KIVK01 VIA RELAY,WIDE\r", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "MYCALL k1abc-7\r", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "MYA RELAY\r", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "conv\r", &frames), "\r\n");
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(tnc.conversing());
  EXPECT_EQ(AddressText(tnc.myCall()), "K1ABC-7");
  EXPECT_EQ(tnc.myAlias(), "RELAY");
  EXPECT_EQ(tnc.UnprotoText(), "KIVK01 VIA RELAY,WIDE");
}

TEST(TextModeTnc, AnswersSettingsAskedWithoutArgument) {
  TextModeTnc tnc;
  tnc.TakeOutput();
  const struct {
    const char* say;
    const char* answer;
  } kSteps[] = {
      {"UN \r", "\r\nUNPROTO CQ\r\ncmd:"},
      {"MYCALL\r", "\r\nMYCALL NOCALL\r\ncmd:"},
      {"UN APRS V WIDE1-1 WIDE2-1\r", "\r\ncmd:"},
      {"UNPROTO\r", "\r\nUNPROTO APRS VIA WIDE1-1,WIDE2-1\r\ncmd:"},
      {"UN KIVK01 VIA RELAY,WIDE\r", "\r\ncmd:"},
      {"un\r", "\r\nUNPROTO KIVK01 VIA RELAY,WIDE\r\ncmd:"},
      // A path the TNC cannot carry is refused and the old one stays.
      {"UN KIVK01 VIA WIDE,TOOLONGCALL\r", "\r\n?bad\r\ncmd:"},
      {"UN KIVK01 WIDE\r", "\r\n?bad\r\ncmd:"},
      {"UN KIVK01 VIA 1,2,3,4,5,6,7,8,9\r", "\r\n?bad\r\ncmd:"},
      {"UN \r", "\r\nUNPROTO KIVK01 VIA RELAY,WIDE\r\ncmd:"},
      // The path-change dialogue clears the path with the destination alone.
      {"UN SPCL\r", "\r\ncmd:"},
      {"UN \r", "\r\nUNPROTO SPCL\r\ncmd:"},
      {"MYCALL N0CALL-99\r", "\r\n?bad\r\ncmd:"},
      {"MY W1AW-15\r", "\r\ncmd:"},
      {"MYCALL\r", "\r\nMYCALL W1AW-15\r\ncmd:"},
      {"MYA ECHO/RELAY\r", "\r\ncmd:"},
      {"MYALIAS\r", "\r\nMYALIAS ECHO/RELAY\r\ncmd:"},
      // Commands of other TNC models are taken without effect.
      {"HBAUD 1200\r", "\r\ncmd:"},
      {"|A\r", "\r\ncmd:"},
      {"~a\r", "\r\ncmd:"},
      {"MONITOR ON\r", "\r\ncmd:"},
      {"UNX\r", "\r\ncmd:"},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.say);
    EXPECT_EQ(Say(tnc, s.say), s.answer);
    EXPECT_FALSE(tnc.conversing());
  }
}

TEST(TextModeTnc, ConverseLinesBecomeUiFrames) {
  TextModeTnc tnc;
  Say(tnc, "UN APRS VIA WIDE1-1,WIDE2-1\rMYCALL N0CALL-9\rK\r");
  ASSERT_TRUE(tnc.conversing());
  std::vector<Ax25Frame> frames;
  // Lines written in pieces, an empty line, a line feed, a backspace.
  EXPECT_EQ(Say(tnc, "!4903.50N/0720", &frames), "");
  EXPECT_EQ(Say(tnc, "1.75W-Test\r\r\n>Statuz\bs\r", &frames), "");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(MonitorLine(frames[0]), "N0CALL-9>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-Test");
  EXPECT_EQ(frames[0].control, kControlUi);
  EXPECT_EQ(frames[0].pid, kPidNoLayer3);
  EXPECT_FALSE(frames[0].digis[0].repeated);
  EXPECT_EQ(frames[1].info, ">Status");

  // Ctrl-C in the middle of a line throws the line away.
  frames.clear();
  EXPECT_EQ(Say(tnc, ">half\x03", &frames), "\r\ncmd:");
  EXPECT_EQ(Say(tnc, "conv\r>whole\r", &frames), "\r\n");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].info, ">whole");

  // A line longer than a frame holds goes out in frame-sized pieces.
  frames.clear();
  Say(tnc, std::string(300, 'x') + "\r", &frames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].info.size(), 256u);
  EXPECT_EQ(frames[1].info.size(), 44u);
}

TEST(TextModeTnc, HeardFramesBecomeMonitorLinesInEitherMode) {
  TextModeTnc tnc;
  tnc.TakeOutput();
  Ax25Frame f;
  f.source = {"W1AW", 0, false};
  f.dest = {"APRS", 0, false};
  f.digis = {{"WIDE1", 1, true}};
  f.info = ">Hello";
  tnc.FromRadio(f);
  EXPECT_EQ(tnc.TakeOutput(), "W1AW>APRS,WIDE1-1*:>Hello\r");
  Say(tnc, "K\r");
  tnc.FromRadio(f);
  EXPECT_EQ(tnc.TakeOutput(), "W1AW>APRS,WIDE1-1*:>Hello\r");

  // Connected-mode and other-protocol frames are not APRS: dropped, counted.
  Ax25Frame iFrame = f;
  iFrame.control = 0x00;
  Ax25Frame netRom = f;
  netRom.pid = 0xCF;
  tnc.FromRadio(iFrame);
  tnc.FromRadio(netRom);
  EXPECT_EQ(tnc.TakeOutput(), "");
  EXPECT_EQ(tnc.droppedFrames(), 2);
}

}  // namespace
}  // namespace kivo::kiss
