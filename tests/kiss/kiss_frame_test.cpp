/*
 * Checks KISS framing: KissWrap turns data into wire bytes, and KissDecoder collects fed bytes and
 * hands out each frame once it is closed. The decoder keeps state between calls, so the tests feed
 * it frames that are whole, split, damaged or cut off by a reset. Damage is judged by two things
 * together, the count of dropped frames and whether the good frame after it still arrives.
 */
#include "platform/kiss/kiss_frame.h"

#include <gtest/gtest.h>

namespace kivo::kiss {
namespace {

using namespace std::string_literals;

// Inside a frame 0xC0 is sent as DB DC and 0xDB as DB DD. The port sits in the high half of the
// type byte, so port 2 gives 0x20. The s suffix or an explicit length keeps the zero type byte,
// which would otherwise end the literal.
TEST(KissFrame, EscapesBothSpecialBytes) {
  const struct {
    const char* why;
    std::string data;
    int port;
    std::string wire;
  } kCases[] = {
      {"plain", "AB", 0,
       "\xC0\x00"
       "AB\xC0"s},
      {"FEND",
       "A\xC0"
       "B",
       0,
       "\xC0\x00"
       "A\xDB\xDC"
       "B\xC0"s},
      {"FESC", "\xDB", 0, std::string("\xC0\x00\xDB\xDD\xC0", 5)},
      {"the escape codes alone pass", "\xDC\xDD", 0, std::string("\xC0\x00\xDC\xDD\xC0", 5)},
      {"port 2", "x", 2, "\xC0\x20x\xC0"},
      {"empty", "", 0, std::string("\xC0\x00\xC0", 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(KissWrap(c.data, c.port), c.wire);
    KissDecoder d;
    std::vector<KissFrame> got;
    d.Feed(c.wire, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, c.data);
    EXPECT_EQ(got[0].port, c.port);
    EXPECT_EQ(got[0].command, 0);
  }
}

TEST(KissFrame, FramesSplitAnywhereComeOutWhole) {
  const std::string wire = KissWrap("one\xC0") + KissWrap("two\xDB") + KissWrap("three");
  // Some cuts fall between an escape byte and its code, so the decoder has to remember a pending
  // escape from one Feed to the next.
  for (size_t cut = 0; cut <= wire.size(); ++cut) {
    SCOPED_TRACE(cut);
    KissDecoder d;
    std::vector<KissFrame> got;
    d.Feed(wire.substr(0, cut), got);
    d.Feed(wire.substr(cut), got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].data, "one\xC0");
    EXPECT_EQ(got[1].data, "two\xDB");
    EXPECT_EQ(got[2].data, "three");
    EXPECT_EQ(d.dropped(), 0);
  }
}

// Bytes before the first FEND and empty frames are not counted as dropped. A bad escape or an
// overlong frame counts once, and decoding resumes at the next FEND.
TEST(KissFrame, TornAndMalformedFramesAreDropped) {
  const std::string good = KissWrap("good");
  const struct {
    const char* why;
    std::string wire;
    int dropped;
  } kCases[] = {
      {"tail of a frame begun before we listened", "torn tail\xC0" + good, 0},
      {"back-to-back FENDs are idle fill", "\xC0\xC0\xC0" + good + "\xC0\xC0", 0},
      {"bad escape",
       "\xC0\x00"
       "ab\xDBxcd\xC0"s +
           good,
       1},
      {"escape right before the end",
       "\xC0\x00"
       "ab\xDB\xC0"s +
           good,
       1},
      {"overlong frame", "\xC0\x00"s + std::string(kMaxKissFrame + 10, 'x') + "\xC0" + good, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    KissDecoder d;
    std::vector<KissFrame> got;
    d.Feed(c.wire, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, "good");
    EXPECT_EQ(d.dropped(), c.dropped);
  }
}

TEST(KissFrame, CommandFramesKeepTheirType) {
  KissDecoder d;
  std::vector<KissFrame> got;
  d.Feed(KissWrap("\x32", 1, 1) + KissWrap("data", 1, 0), got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].command, 1);  // TXDELAY
  EXPECT_EQ(got[0].port, 1);
  EXPECT_EQ(got[1].command, 0);
}

TEST(KissFrame, ResetForgetsAHalfFrame) {
  KissDecoder d;
  std::vector<KissFrame> got;
  d.Feed(
      "\xC0\x00"
      "half of a fr"s,
      got);
  d.Reset();
  // After the reset "ame" counts as the tail of an unknown frame, so its FEND delivers nothing.
  d.Feed("ame\xC0" + KissWrap("next"), got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, "next");
}

}  // namespace
}  // namespace kivo::kiss
