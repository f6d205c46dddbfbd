#include "decode/header.h"

#include <gtest/gtest.h>

#include <optional>

#include "decode_fixture.h"

namespace kivo::test {
namespace {

constexpr std::string_view kOwn = "N0OWN    ";

// The header rules need no station: a line and a view in, a value out.
class ParsepakTest : public ::testing::Test {
 protected:
  HeaderResult Parse(std::string_view line) {
    pkt = RcvPacket{};
    pkt.line = std::string(line);
    return Parsepak(pkt, HeaderView::Of(settings, kOwn));
  }
  Settings settings;
  RcvPacket pkt;
};

// What the old hand-over's numbers said: 0 skip, 1 decode, 99 Mic-E.
int ParseResult(const HeaderResult& h) {
  if (!h.accepted) return 0;
  return h.kind == PacketKind::kMicE ? 99 : 1;
}

TEST_F(ParsepakTest, SplitsAndAcceptsHeaders) {
  const struct {
    const char* line;
    int directOnly;
    const char* tag;
    int parseResult;
    const char* sender;
    const char* dest;
    std::optional<DropReason> drop = std::nullopt;
  } kCases[] = {
      {"N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test", 0, "APR", 1, "N0CALL   ", "APRS     "},
      {"ABCDEFGHIJ>APRS:!4903.50N/07201.75W-", 0, "APR", 1, "ABCDEFGHI", "APRS     "},
      {"ABCDEFGHIJK>APRS:!4903.50N/07201.75W-", 0, "No>:", 0, "", "", DropReason::kBadHeader},
      {"AB>APRS:!4903.50N/07201.75W-", 0, "No>:", 0, "", "", DropReason::kBadHeader},
      {"SRC*>APRS:!4903.50N/07201.75W-", 1, "APR", 1, "SRC      ", "APRS     "},
      {"SRC>APRS,DIGI*:!4903.50N/07201.75W-", 1, "Via?", 0, "", "", DropReason::kFiltered},
      {"SRC>APRS:>star * only in the payload", 1, "Via?", 0, "", "", DropReason::kFiltered},
      {"SRC>APRS-1:>hello", 0, "APR", 1, "SRC      ", "APRS     "},
      {"SRC>GPSLK:>hello", 0, "APR", 1, "SRC      ", "GPSLK    "},
      {"SRC>BEACONS:>hello", 0, "APR", 1, "SRC      ", "BEACON   "},
      {"SRC>XYZZY,WIDE:>hello", 0, "To?", 0, "SRC      ", "XYZZY    ", DropReason::kNotAprs},
      {"SRC>XYZZY:]grid first", 0, "APR", 1, "SRC      ", "XYZZY    "},
      {"SRC>T2SP0W,WIDE:`c51l!Uv/]\"4-}", 0, "Mic-E", 99, "SRC      ", "T2SP0W   "},
      {"SRC>T2SP0W:'c51l!Uv/]", 0, "Old-E", 99, "SRC      ", "T2SP0W   "},
      {"SRC>T2SP0W:\x1c"
       "c51l!Uv/]",
       0, "Old-b", 99, "SRC      ", "T2SP0W   "},
      {"SRC>T2SP0W:\x1d"
       "c51l!Uv/]",
       0, "Mic-b", 99, "SRC      ", "T2SP0W   "},
      {"N0OWN>APRS:!4903.50N/07201.75W-", 0, "My:", 0, "N0OWN    ", "", DropReason::kOwnEcho},
      {"N0CALL>APRS !4903.50N/07201.75W-", 0, "Hdr?", 0, "", "", DropReason::kBadHeader},
      {"AB>C:xyzzy and more", 0, "Hdr?", 0, "", "", DropReason::kBadHeader},
      {"N0CALL>APRS:ab", 0, "Hdr?", 0, "", "", DropReason::kBadHeader},
      {"N0CALL>APRS:", 0, "Hdr?", 0, "", "", DropReason::kBadHeader},
      {"N0CALL:APRS>!4903.50N/07201.75W-", 0, "No>:", 0, "", "", DropReason::kBadHeader},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    settings.directOnly = c.directOnly;
    const HeaderResult h = Parse(c.line);
    EXPECT_EQ(h.tag, c.tag);
    EXPECT_EQ(ParseResult(h), c.parseResult);
    EXPECT_EQ(h.senderKey, c.sender);
    EXPECT_EQ(h.destKey, c.dest);
    EXPECT_EQ(h.drop, c.drop);
    EXPECT_EQ(h.ownEcho, c.drop == DropReason::kOwnEcho);
  }
}

TEST_F(ParsepakTest, UnwrapsRelayedHeadersAgainAndAgain) {
  const struct {
    const char* line;
    const char* unwrapped;
    const char* sender;
  } kCases[] = {
      {"SRC>APRS:}SRC2>APRS,WIDE:!4903.50N/07201.75W-", "SRC2>APRS,WIDE,SRC*:!4903.50N/07201.75W-",
       "SRC2     "},
      {"SRC>APRS:}MID>APRS:}SRC2>APRS,WIDE:!4903.50N/07201.75W-",
       "SRC2>APRS,WIDE,MID*:!4903.50N/07201.75W-", "SRC2     "},
      // No inner colon: not unwrapped.
      {"SRC>APRS:}SRC2>APRS,WIDE", "SRC>APRS:}SRC2>APRS,WIDE", "SRC      "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const HeaderResult h = Parse(c.line);
    EXPECT_EQ(pkt.line, c.unwrapped);
    EXPECT_EQ(h.senderKey, c.sender);
    EXPECT_EQ(ParseResult(h), 1);
  }
  // A Mic-E payload inside a relayed header is decoded as an ordinary report.
  EXPECT_EQ(ParseResult(Parse("SRC>APRS:}SRC2>T2SP0W:`c51l!Uv/]")), 1);
  EXPECT_TRUE(pkt.relayed);
  // A relayed line is decoded whatever its destination.
  EXPECT_EQ(ParseResult(Parse("SRC>APRS:}SRC2>XYZZY:>hello")), 1);
}

TEST_F(ParsepakTest, FiltersAndModes) {
  Settings& s = settings;
  struct Mode {
    int otherFilter, specialMode;
    const char* altNet;
    int stationMode;
  };
  const struct {
    Mode mode;
    const char* line;
    int parseResult;
    std::optional<DropReason> drop = std::nullopt;
  } kCases[] = {
      {{-1, -1, "", 0}, "SRC>SPCL:>special", 1},
      {{-1, -1, "", 0}, "SRC>APRS:>not special", 0, DropReason::kFiltered},
      {{-1, -1, "", 0}, "SRC>APRS:N0OWN    :ack12", 1},
      {{-1, 0, "KIVO", 0}, "SRC>KIVO01:>alt net", 1},
      {{-1, 0, "KIVO", 0}, "SRC>APRS:>other net", 0, DropReason::kFiltered},
      {{-1, 0, "", 0}, "SRC>XYZZY:>no APRS destination", 0, DropReason::kNotAprs},
      {{0, -1, "KIVO", 0}, "SRC>APRS:>other filter off takes everything", 1},
      {{0, 0, "", 0}, "SRC>XYZZY:>other filter off", 1},
      {{-1, 0, "", 1}, "N0OWN>APRS:>own packet in master mode", 1},
      {{-1, 0, "", 2}, "N0OWN>APRS:>own packet in slave mode", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    s.otherFilter = c.mode.otherFilter;
    s.specialMode = c.mode.specialMode;
    s.altNetDest = c.mode.altNet;
    s.stationMode = c.mode.stationMode;
    const HeaderResult h = Parse(c.line);
    EXPECT_EQ(ParseResult(h), c.parseResult);
    EXPECT_EQ(h.drop, c.drop);
  }
}

TEST_F(ParsepakTest, DgpsIsNamedNotActedOn) {
  const HeaderResult h = Parse("SRC>DGPS:corrections here");
  EXPECT_TRUE(h.dgps);
  EXPECT_EQ(h.tag, "DGPS");
  EXPECT_FALSE(h.accepted);
  EXPECT_TRUE(Parse("SRC>DGPS:1234567890123456789.more").accepted);
}

// The receiving station acts on what the header rules found.
class HeaderActTest : public DecodeTest {};

TEST_F(HeaderActTest, OwnEchoAndDgps) {
  station.clock.Advance(7);
  Receive("N0OWN>APRS:!4903.50N/07201.75W-");
  EXPECT_EQ(st().decode.ownEchoTime, station.clock.Seconds());
  EXPECT_EQ(last.drop, DropReason::kOwnEcho);

  st().settings.dgpsRelay = -1;
  ASSERT_EQ(station.serial.Open(2, "COM2:", 9600), 0);
  EXPECT_EQ(Receive("SRC>DGPS:corrections here"), "DGPS");
  EXPECT_FALSE(last.decoded);
  EXPECT_EQ(station.serial.Sent(2), "corrections here");
  Receive("SRC>DGPS:1234567890123456789.more");
  EXPECT_TRUE(last.decoded);
}

// The two numbers are the columns of ">" and ":", counted from 1: in "S>AP:x" they are 2 and 5.
// The key is nine wide in each case, so six characters are followed by three blanks, and columns
// of 0 give a blank key.
TEST(DestinationKey, CutsAtPunctuationOrSixCharacters) {
  EXPECT_EQ(DestinationKey("S>APRS-1,WIDE:x", 2, 14), "APRS     ");
  EXPECT_EQ(DestinationKey("S>AP:x", 2, 5), "AP       ");
  EXPECT_EQ(DestinationKey("S>ABCDEFGH:x", 2, 11), "ABCDEF   ");
  EXPECT_EQ(DestinationKey("S", 0, 0), "         ");
}

}  // namespace
}  // namespace kivo::test
