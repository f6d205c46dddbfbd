/*
 * Checks the AX.25 layer from single addresses up to whole frames, in both directions. Expected
 * bytes are built by hand with Bytes and Addr instead of the encoder, so an error shared by
 * encoder and decoder cannot hide. Address tests cover text to fields and fields to seven bytes.
 * Frame tests turn received bytes into monitor lines, turn fields back into UI frames, and
 * separate frames that cannot be decoded from those that decode but are not APRS.
 */
#include "platform/kiss/ax25.h"

#include <gtest/gtest.h>

namespace kivo::kiss {
namespace {

// Takes ints because a value such as 0x9C in a list of char would be a narrowing error where char
// is signed.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// Seven address bytes: the call shifted left, then the SSID byte.
std::string Addr(const char* call6, int last) {
  std::string s;
  // Exactly six characters are read, so shorter calls must be padded with blanks by the caller.
  // The shift leaves bit 0 clear, as that bit marks the end of the address field: 'A' is 0x41 and
  // becomes 0x82.
  for (int i = 0; i < 6; ++i) s += static_cast<char>(static_cast<unsigned char>(call6[i]) << 1);
  s += static_cast<char>(last);
  return s;
}

// A call has one to six letters or digits and an SSID from 0 to 15. Lower case is accepted and
// raised, and SSID 0 is printed without a suffix, so "K1ABC-0" comes back as "K1ABC".
TEST(Ax25Address, ParsesAndPrintsCalls) {
  const struct {
    const char* text;
    bool ok;
    const char* call;
    int ssid;
    const char* printed;
  } kCases[] = {
      {"N0CALL", true, "N0CALL", 0, "N0CALL"},
      {"n0call-9", true, "N0CALL", 9, "N0CALL-9"},
      {"WIDE2-2", true, "WIDE2", 2, "WIDE2-2"},
      {"RELAY", true, "RELAY", 0, "RELAY"},
      {"A-15", true, "A", 15, "A-15"},
      {"K1ABC-0", true, "K1ABC", 0, "K1ABC"},
      {"K1ABC-16", false, "", 0, ""},
      {"K1ABC-", false, "", 0, ""},
      {"K1ABC-1X", false, "", 0, ""},
      {"TOOLONG", false, "", 0, ""},
      {"", false, "", 0, ""},
      {"-1", false, "", 0, ""},
      {"N0*ALL", false, "", 0, ""},
      {"N0:ALL", false, "", 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Ax25Address a;
    ASSERT_EQ(ParseAddress(c.text, a), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.call, c.call);
    EXPECT_EQ(a.ssid, c.ssid);
    EXPECT_EQ(AddressText(a), c.printed);
  }
}

// The last byte is 0x60 plus the SSID shifted left once, plus 0x80 for the command or repeated bit
// and 1 for the end bit. N0CALL-9 as last address gives 0x60 + 0x12 + 1 = 0x73.
TEST(Ax25Address, EncodesSsidCommandAndLastBits) {
  const struct {
    Ax25Address a;
    bool bit, last;
    std::string bytes;
  } kCases[] = {
      {{"APRS", 0, false}, true, false, Addr("APRS  ", 0xE0)},
      {{"N0CALL", 9, false}, false, true, Addr("N0CALL", 0x73)},
      {{"WIDE2", 1, false}, true, true, Addr("WIDE2 ", 0xE3)},
      {{"A", 15, false}, false, false, Addr("A     ", 0x7E)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(AddressText(c.a));
    EXPECT_EQ(EncodeAddress(c.a, c.bit, c.last), c.bytes);
    Ax25Address back;
    // Both flags start as the opposite of the expected value, so a decoder that never sets them
    // fails the test.
    bool bit = !c.bit, last = !c.last;
    ASSERT_TRUE(DecodeAddress(c.bytes, back, bit, last));
    EXPECT_EQ(back.call, c.a.call);
    EXPECT_EQ(back.ssid, c.a.ssid);
    EXPECT_EQ(bit, c.bit);
    EXPECT_EQ(last, c.last);
  }
}

// Blanks may only pad the end of a call. In the end bit case the second byte is 0x61: '0' shifted
// is 0x60, and the extra 1 would end the addresses in the middle of the call.
TEST(Ax25Address, RejectsWhatIsNoCall) {
  const struct {
    const char* why;
    std::string bytes;
  } kCases[] = {
      {"all blanks", Addr("      ", 0x60)},
      {"gap in the call", Addr("N0 ALL", 0x60)},
      {"lower case", Addr("n0call", 0x60)},
      {"punctuation", Addr("N0>ALL", 0x60)},
      {"end bit inside the call", Bytes({0x9C, 0x61, 0x86, 0x82, 0x98, 0x98, 0x60})},
      {"short", Bytes({0x9C, 0x60})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Ax25Address a;
    bool bit = false, last = false;
    EXPECT_FALSE(DecodeAddress(c.bytes, a, bit, last));
  }
}

// A frame as direwolf hands it over: N0CALL-9>APRS,WIDE1-1*,WIDE2-1:payload
const std::string kHeard = Addr("APRS  ", 0xE0) + Addr("N0CALL", 0x72) + Addr("WIDE1 ", 0xE2) +
                           Addr("WIDE2 ", 0x63) + "\x03\xF0";

// The star goes only after the last digipeater that has repeated the frame, and it implies the
// ones before it. Control byte 0x13 is UI (0x03) with the P/F bit 0x10 set and must still count as
// UI. A carriage return inside the payload becomes a blank, since it would otherwise end the
// monitor line and let the rest pass as a second packet.
TEST(Ax25Frame, FramesBecomeMonitorLines) {
  const struct {
    const char* why;
    std::string bytes;
    std::string line;
  } kCases[] = {
      {"direct, no digipeaters", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03\xF0>Hello",
       "W1AW>APRS:>Hello"},
      {"first of two repeated", kHeard + "!4903.50N/07201.75W-Test",
       "N0CALL-9>APRS,WIDE1-1*,WIDE2-1:!4903.50N/07201.75W-Test"},
      {"both repeated: star after the last",
       Addr("APRS  ", 0xE0) + Addr("N0CALL", 0x72) + Addr("WIDE1 ", 0xE2) + Addr("WIDE2 ", 0xE3) +
           "\x03\xF0:x",
       "N0CALL-9>APRS,WIDE1-1,WIDE2-1*::x"},
      {"destination SSID, P/F bit set", Addr("APRS  ", 0xE4) + Addr("W1AW  ", 0x61) + "\x13\xF0T",
       "W1AW>APRS-2:T"},
      {"payload bytes as they are",
       Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03\xF0" + "`\x7F\x80\xFF\x1C]",
       "W1AW>APRS:`\x7F\x80\xFF\x1C]"},
      {"trailing line ends go", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03\xF0>hi\r\n",
       "W1AW>APRS:>hi"},
      {"inner line ends cannot start a packet of their own",
       Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03\xF0>hi\rK1FAKE>APRS:!",
       "W1AW>APRS:>hi K1FAKE>APRS:!"},
      {"empty information", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03\xF0", "W1AW>APRS:"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Ax25Frame f;
    ASSERT_TRUE(DecodeFrame(c.bytes, f));
    EXPECT_TRUE(IsAprsFrame(f));
    EXPECT_EQ(MonitorLine(f), c.line);
  }
}

// The end bit belongs to whichever address comes last. With digipeaters the source byte is 0x72
// and the final digipeater has 0x61; without them the source itself carries the bit and becomes
// 0x73.
TEST(Ax25Frame, LinesBecomeUiFrames) {
  Ax25Frame f;
  f.source = {"N0CALL", 9, false};
  f.dest = {"KIVK01", 0, false};
  f.digis = {{"RELAY", 0, false}, {"WIDE", 0, false}};
  f.info = "!4903.50N/07201.75W-";
  EXPECT_EQ(EncodeFrame(f), Addr("KIVK01", 0xE0) + Addr("N0CALL", 0x72) + Addr("RELAY ", 0x60) +
                                Addr("WIDE  ", 0x61) + "\x03\xF0!4903.50N/07201.75W-");
  f.digis.clear();
  EXPECT_EQ(EncodeFrame(f),
            Addr("KIVK01", 0xE0) + Addr("N0CALL", 0x73) + "\x03\xF0!4903.50N/07201.75W-");

  // Eight digipeaters round trip, repeated bits included.
  f.digis.clear();
  // The SSIDs run from 1 upward so that a swapped order shows, and the first three are marked
  // repeated.
  for (int i = 1; i <= kMaxDigis; ++i) f.digis.push_back({"DIGI", i, i <= 3});
  Ax25Frame back;
  ASSERT_TRUE(DecodeFrame(EncodeFrame(f), back));
  EXPECT_EQ(back.digis, f.digis);
  EXPECT_EQ(back.source, f.source);
  EXPECT_EQ(back.info, f.info);
}

// A frame needs a destination, a source, an end bit and a control byte, and a UI frame a PID as
// well. In the "destination only" case 0xE1 sets the end bit on the first address, which leaves no
// source.
TEST(Ax25Frame, MalformedFramesAreRefused) {
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += Addr("DIGI  ", 0x60);
  const struct {
    const char* why;
    std::string bytes;
  } kCases[] = {
      {"nothing", ""},
      {"half an address", Addr("APRS  ", 0xE0).substr(0, 4)},
      {"destination only", Addr("APRS  ", 0xE1) + "\x03\xF0x"},
      {"no end bit anywhere", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x60)},
      {"no control field", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61)},
      {"UI without PID", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + "\x03"},
      {"nine digipeaters", Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x60) + nine + "\x03\xF0x"},
      {"bad source", Addr("APRS  ", 0xE0) + Addr("W1 AW ", 0x61) + "\x03\xF0x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Ax25Frame f;
    EXPECT_FALSE(DecodeFrame(c.bytes, f));
  }
}

TEST(Ax25Frame, OnlyUiFramesWithoutLayerThreeAreAprs) {
  const struct {
    const char* why;
    std::string tail;
    bool aprs;
  } kCases[] = {
      {"UI F0", "\x03\xF0x", true},
      {"UI NET/ROM", "\x03\xCFx", false},
      {"I frame", std::string("\x00\xF0x", 3), false},
      {"SABM", "\x2F", false},
      {"RR", "\x01", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Ax25Frame f;
    ASSERT_TRUE(DecodeFrame(Addr("APRS  ", 0xE0) + Addr("W1AW  ", 0x61) + c.tail, f));
    EXPECT_EQ(IsAprsFrame(f), c.aprs);
  }
}

}  // namespace
}  // namespace kivo::kiss
