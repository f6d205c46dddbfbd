#include "decode/report.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/header.h"
#include "decode_fixture.h"

namespace kivo::test {
namespace {

// The report readers need no station: a line and a view in, a value out.
class ReportReaderTest : public ::testing::Test {
 protected:
  RcvPacket Packet(std::string_view line) {
    RcvPacket pkt;
    pkt.line = std::string(line);
    Settings s;
    s.otherFilter = 0;  // every destination, so a grid square may stand there
    const HeaderResult h = Parsepak(pkt, HeaderView::Of(s, "N0OWN    "));
    EXPECT_TRUE(h.accepted);
    key = h.senderKey;
    pkt.marker = pkt.P(10);
    return pkt;
  }
  ReportView View() const { return {"241200z", gridFromDest, key}; }
  std::string key;
  int gridFromDest = 0;
};

TEST_F(ReportReaderTest, PositionsReadAsTheirRecord) {
  const struct {
    const char* line;
    bool position;
    char type;
    const char* record;  // its first 45 characters
    bool weatherBeacon = false;
    bool restoreHeard = true;
  } kCases[] = {
      // A report without a time gets the time of now.
      {"N0CALL>APRS:!4903.50N/07201.75W-Test", true, '!',
       "N0CALL    !241200z4903.50N/07201.75W-Test"},
      {"N0CALL>APRS:@092345z4903.50N/07201.75W>088/036", true, '@',
       "N0CALL    @092345z4903.50N/07201.75W>088/036"},
      // Text before the "!" goes.
      {"N0CALL>APRS:hi there !4903.50N/07201.75W-", true, '!',
       "N0CALL    !241200z4903.50N/07201.75W-"},
      // The base-91 form reads as the plain report of the same position.
      {"N0CALL>APRS:=/5L!!<*e7>7P[", true, '=', "N0CALL    =241200z4930.00N/07245.00W>088/036"},
      // A "!DAO!" adds its digit to the minutes, and goes.
      {"N0CALL>APRS:!4903.50N/07201.75W-Test!W52!", true, '!',
       "N0CALL    !241200z4903.51N/07201.75W-Test"},
      // A weather station's plain beacon is marked for the store to keep its weather.
      {"N0CALL>APRS:!4903.50N/07201.75W_PHG1234 weather station", true, '!',
       "N0CALL    !241200z4903.50N/07201.75W_PHG1234 ", true},
      {"N0CALL>APRS:!4903.50N/07201.75W_t070", true, '!',
       "N0CALL    !241200z4903.50N/07201.75W_t070"},
      // A grid square: the centre of its locator, to the locator's precision.
      {"N0CALL>APRS:[FN20XR]Portable", true, '[', "N0CALL    /241200z4043.5 N/07402.7 W/[FN20XR]",
       false, false},
      {"N0CALL>APRS:>Net tonight", false, ' ', ""},
      {"N0CALL>APRS:!4903.50X/07201.75W-", false, ' ', ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt = Packet(c.line);
    const PositionFound f = ReadPosition(pkt, View());
    EXPECT_EQ(f.position, c.position);
    if (!c.position) continue;
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.record.substr(0, 45), std::string(c.record).substr(0, 45));
    EXPECT_LE(f.record.size(), 80u);
    EXPECT_EQ(f.weatherBeacon, c.weatherBeacon);
    EXPECT_EQ(f.restoreHeard, c.restoreHeard);
  }
}

TEST_F(ReportReaderTest, GridSquaresGiveTheirMorse) {
  RcvPacket pkt = Packet("N0CALL>APRS:[FN20]Portable");
  PositionFound f = ReadPosition(pkt, View());
  ASSERT_TRUE(f.position);
  EXPECT_EQ(f.morse, "FN20");
  // A grid square from the destination only when the operator reads them there.
  pkt = Packet("N0CALL>FN20XR:>no position");
  EXPECT_FALSE(ReadPosition(pkt, View()).position);
  gridFromDest = -1;
  pkt = Packet("N0CALL>FN20XR:>no position");
  f = ReadPosition(pkt, View());
  EXPECT_TRUE(f.position);
  EXPECT_EQ(f.morse.substr(0, 4), "FN20");
}

TEST_F(ReportReaderTest, CommentTelemetryIsTakenOut) {
  RcvPacket pkt = Packet("N0CALL>APRS:!4903.50N/07201.75W-PHG5132 Test |ss11|");
  const PositionFound f = ReadPosition(pkt, View());
  ASSERT_TRUE(f.position);
  EXPECT_TRUE(f.telemetry.has_value());
  EXPECT_EQ(f.record.find('|'), std::string::npos);
}

TEST_F(ReportReaderTest, ObjectsBecomeReportsOfTheirOwn) {
  const struct {
    const char* line;
    bool object;
    const char* key;
    const char* payload;  // what the line reads as afterwards, from its payload
  } kCases[] = {
      {"N0CALL-9>APRS,WIDE:;LEADER   *092345z4903.50N/07201.75W>", true, "LEADER   ",
       "*092345z4903.50N/07201.75W>"},
      // A killed object's marker is the position kill.
      {"N0CALL-9>APRS:;LEADER   _092345z4903.50N/07201.75W>", true, "LEADER   ",
       "-092345z4903.50N/07201.75W>"},
      // The hemisphere is not in its place: the line stays as it was.
      {"N0CALL-9>APRS:;LEADER   *092345z4903.50X/07201.75W>", false, "",
       ";LEADER   *092345z4903.50X/07201.75W>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt = Packet(c.line);
    const std::string originator = key;
    // The dispatcher takes the ";" away before the object is read.
    if (pkt.P(1) == ';') {
      pkt.marker = pkt.P(11);
      pkt.line.erase(static_cast<std::size_t>(pkt.headerEnd), 1);
      pkt.line.push_back(' ');
    }
    const std::string before = pkt.line;
    const ObjectFound o = ReadObject(pkt, originator);
    EXPECT_EQ(o.object, c.object);
    EXPECT_EQ(o.key, c.key);
    EXPECT_EQ(pkt.isObject, c.object);
    if (!c.object) {
      EXPECT_EQ(pkt.line, before);
      continue;
    }
    EXPECT_EQ(std::string(pkt.Payload()).substr(0, 27), c.payload);
    EXPECT_EQ(pkt.line.substr(0, 10), std::string(c.key) + " ");
    EXPECT_EQ(pkt.line.substr(static_cast<std::size_t>(pkt.headerEnd) + 64, 6), "<LL-9>");
  }
}

TEST_F(ReportReaderTest, StatusesKeepThePayloadAsHeard) {
  const struct {
    const char* line;
    const char* text;
    bool idBeacon;
    bool telemetry;
  } kCases[] = {
      {"N0CALL>APRS:>Net tonight 8pm", ">Net tonight 8pm", false, false},
      {"N0CALL>ID:N0CALL/R WIDE", "N0CALL/R WIDE", true, false},
      {"N0CALL>APRS:T#005,199,000,255,073,123,01101001", "T#005,199,000,255,073,123,01101001",
       false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt = Packet(c.line);
    const StatusFound s =
        ReadStatus(pkt.Payload(), DestinationKey(pkt.line, pkt.destCol, pkt.headerEnd));
    EXPECT_TRUE(s.status);
    EXPECT_EQ(s.idBeacon, c.idBeacon);
    EXPECT_EQ(s.telemetry.has_value(), c.telemetry);
    if (!c.telemetry) {
      EXPECT_EQ(s.text, c.text);
    }
  }
}

// What the store step does not find in the tables comes back as the reason.
using ReportDropTest = DecodeTest;

TEST_F(ReportDropTest, NamedReasonsOfDecodedLines) {
  const struct {
    const char* line;
    PacketKind kind;
    std::optional<DropReason> drop;
  } kCases[] = {
      {"N0CALL>APRS:!4903.50N/07201.75W-", PacketKind::kPosition, std::nullopt},
      {"N0CALL>APRS:;NOWHERE  *092345z4903.50N/07201.75", PacketKind::kObject,
       DropReason::kNoPosition},
      {"N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>", PacketKind::kObject, std::nullopt},
      {"N0CALL>APRS:>status", PacketKind::kPosition, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    EXPECT_EQ(last.kind, c.kind);
    EXPECT_EQ(last.drop, c.drop);
    EXPECT_TRUE(last.decoded);
  }
  EXPECT_EQ(Row("NOWHERE"), nullptr);
  // A message to us heard again is answered, not filed again.
  Receive("K1ABC>APRS::N0OWN    :hello{1");
  EXPECT_EQ(last.kind, PacketKind::kMessage);
  EXPECT_EQ(last.drop, std::nullopt);
  Receive("K1ABC>APRS::N0OWN    :hello{1");
  EXPECT_EQ(last.drop, DropReason::kDuplicate);
  // The position read stays in the result as the reader found it.
  Receive("N0CALL>APRS:!4903.60N/07201.75W-moved");
  EXPECT_TRUE(last.position.position);
  EXPECT_EQ(last.position.record.substr(0, 37), "N0CALL    !241200z4903.60N/07201.75W-");
  EXPECT_EQ(last.positText, last.position.record);
}

}  // namespace
}  // namespace kivo::test
