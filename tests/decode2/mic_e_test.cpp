#include "decode/mic_e.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/decode_fixture.h"
#include "text/text.h"

namespace kivo::test {
namespace {

using MicETest = DecodeTest;

TEST(MicEFields, TwoDigitAndHexValue) {
  // A byte stands for its code less 28: "(" is 40 and reads 12, 0x7f is 127 and reads 99.
  // Positions count from 1.
  EXPECT_EQ(TwoDigit("(", 1), "12");
  EXPECT_EQ(TwoDigit("\x1c", 1), "00");
  EXPECT_EQ(TwoDigit("\x7f", 1), "99");
  EXPECT_EQ(TwoDigit("\xc8", 1), "72");  // 172: the last two digits
  EXPECT_EQ(TwoDigit("", 1), "00");      // beyond the line
  EXPECT_EQ(HexValue("1A2B", 1, 2), 26);
  EXPECT_EQ(HexValue("1A2B", 3, 2), 43);
  EXPECT_EQ(HexValue("FFF6", 1, 4), 65526);
  EXPECT_EQ(HexValue("--1a", 1, 4), 16);  // "-" and lower case count 0
  // Digits beyond the end count as 0 but keep their place: the lone "2" at position 2 takes the
  // 4096 place.
  EXPECT_EQ(HexValue("12", 2, 4), 2 * 4096);
}

TEST(MicEFields, DestinationCharacters) {
  // The first three characters give the message bits, high bit first, and the code is 7 less their
  // value: "S32" is binary 100, or 4, so code 3. "S", "U" and "T" carry digits 3, 5 and 4 with the
  // bit set; "A", "C" and "J" do so for custom messages; "K", "L" and "Z" leave a blank. A set bit
  // in characters four to six means north, offset and west.
  const struct {
    const char* dest;
    const char* latitude;
    int code;
    bool custom, offset, east;
  } kCases[] = {
      {"S32U6T", "3325.64N", 3, false, false, false},
      {"332564", "3325.64S", 7, false, false, true},
      {"PPPPPP", "0000.00N", 0, false, true, false},
      // Custom messages and position ambiguity of today's trackers.
      {"C32U6T", "2325.64N", 3, true, false, false},
      {"AJ2U6T", "0925.64N", 1, true, false, false},
      {"S32UZZ", "3325.  N", 3, false, true, false},
      {"S3KZZZ", "33  .  N", 2, true, true, false},
      {"S32L6T", "332 .64S", 3, false, false, false},
      // Other characters above "9" stand 32 codes lower and give no digit.
      {"M32U6T", "-325.64N", 3, false, false, false},
      {"S32", "332 .  S", 3, false, false, true},  // a short destination
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dest);
    const MicEDestination d = ReadMicEDestination(c.dest);
    EXPECT_EQ(d.latitude, c.latitude);
    EXPECT_EQ(d.messageCode, c.code);
    EXPECT_EQ(d.custom, c.custom);
    EXPECT_EQ(d.offset, c.offset);
    EXPECT_EQ(d.east, c.east);
  }
  EXPECT_EQ(MicEStatusText(0), "Off duty..");
  EXPECT_EQ(MicEStatusText(6), "PRIORITY..");
  EXPECT_EQ(MicEStatusText(8), "");
}

TEST_F(MicETest, FormsGiveTheInternalPositionRecord) {
  // In "(_fn3O", "(" is 12 degrees, "_" is 67 and loses 60 to give 07 minutes, and "f" is 74
  // hundredths. "n", "3" and "O" are 82, 23 and 51: speed is 820 + 2 - 800 = 22, course 3 * 100 +
  // 51 = 351. With "S" (55) for "3" the course is 551 - 400 = 151. In "S32UZZ" the fifth character
  // also sets the offset, so 12 degrees become 112.
  const struct {
    std::string line;
    const char* key;
    const char* record;  // columns 11 on, trailing spaces removed
  } kCases[] = {
      {"N0CALL>S32U6T:`(_fn3Oj/", "N0CALL",
       "/241200z3325.64N/01207.74Wj351/022/Mic-E/M3/Returning."},
      // Six digits: emergency, south, no offset, east.
      {"N1CALL>332564,WIDE1-1:`(_fn3Oj/Help", "N1CALL",
       "/241200z3325.64S/01207.74Ej351/022Help/Mic-E/M7/EMERGENCY!"},
      // Degrees 180-189 with the offset are 100-109; 190-199 are 0-9.
      {"N2CALL>S32UVT:`q_fn3Oj/", "N2CALL",
       "/241200z3325.64N/10507.74Wj351/022/Mic-E/M3/Returning."},
      {"N3CALL>S32UVT:`y_fn3Oj/", "N3CALL",
       "/241200z3325.64N/00307.74Wj351/022/Mic-E/M3/Returning."},
      // The "b" forms always take the primary table; the comment starts at once.
      {"N4CALL>S32U6T:\x1d(_fn3Ojxyz", "N4CALL",
       "/241200z3325.64N/01207.74Wj351/022xyz/Mic-b/M3/Returning."},
      {"N5CALL>S32U6T:\x1c(_fn3Oj\\xyz", "N5CALL",
       "/241200z3325.64N/01207.74Wj351/022\\xyz/Old-b/M3/Returning."},
      {"N6CALL>S32U6T:'(_fn3Oj\\>", "N6CALL",
       "/241200z3325.64N\\01207.74Wj351/022>/Old-E/M3/Returning."},
      // Speed byte below 108; course hundreds above 3 lose 400.
      {"N7CALL>S32U6T:`(_fnSOj/", "N7CALL",
       "/241200z3325.64N/01207.74Wj151/025/Mic-E/M3/Returning."},
      // Custom message, ambiguity (the longitude loses the same digits).
      {"N8CALL>C32U6T:`(_fn3Oj/", "N8CALL",
       "/241200z2325.64N/01207.74Wj351/022/Mic-E/C3/Custom-3.."},
      {"N9CALL>S32UZZ:`(_fn3Oj/", "N9CALL",
       "/241200z3325.  N/11207.  Wj351/022/Mic-E/M3/Returning."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    const Record80* row = Row(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text::TrimRight(row->From(11)), c.record);
    // A first packet leaves the alarm mark blank, even with the emergency code of N1CALL.
    EXPECT_EQ(row->At(10), ' ');
  }
}

TEST_F(MicETest, SuffixNamesTheForm) {
  const struct {
    std::string line;
    const char* tag;
  } kCases[] = {
      {"K1ABC>S32U6T:`(_fn3Oj/", "Mic-E"},
      {"K1ABC>S32U6T:'(_fn3Oj/", "Old-E"},
      {"K1ABC>S32U6T:\x1d(_fn3Oj", "Mic-b"},
      {"K1ABC>S32U6T:\x1c(_fn3Oj", "Old-b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tag);
    Receive(c.line);
    const Record80* row = Row("K1ABC");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->Trimmed().find(std::string("/") + c.tag + "/M3/"), std::string::npos);
  }
}

TEST_F(MicETest, EmergencyAndPriorityMarkAKnownSender) {
  // Unknown at first: the row is made but not marked.
  Receive("N1CALL>332564:`(_fn3Oj/");
  const int row = RowNumber("N1CALL");
  ASSERT_GT(row, 0);
  EXPECT_EQ(st().tables.stationRecord[row].At(10), ' ');
  EXPECT_EQ(st().tables.alarmStation, -1);
  Receive("N1CALL>332564:`(_fn3Oj/");
  EXPECT_EQ(st().tables.stationRecord[row].At(10), 'A');
  EXPECT_EQ(st().tables.alarmStation, row);

  // Code 6 (PRIORITY) too, but a custom message never.
  Receive("N2CALL>33T564:`(_fn3Oj/");
  Receive("N2CALL>33T564:`(_fn3Oj/");
  // The "T" in third place sets the lowest message bit, so the code is 7 - 1 = 6. The packet is
  // sent twice because the mark needs a row that already exists.
  EXPECT_EQ(Row("N2CALL")->At(10), 'A');
  EXPECT_NE(Row("N2CALL")->Trimmed().find("/M6/PRIORITY.."), std::string::npos);
  Receive("N3CALL>33E564:`(_fn3Oj/");
  Receive("N3CALL>33E564:`(_fn3Oj/");
  // "E" sets the same bit as "T" but as a custom one: still code 6, written C6, and no mark.
  EXPECT_EQ(Row("N3CALL")->At(10), ' ');
  EXPECT_NE(Row("N3CALL")->Trimmed().find("/C6/Custom-6.."), std::string::npos);
  // Returning (3) is no alarm.
  Receive("N4CALL>S32U6T:`(_fn3Oj/");
  Receive("N4CALL>S32U6T:`(_fn3Oj/");
  EXPECT_EQ(Row("N4CALL")->At(10), ' ');
}

TEST_F(MicETest, TelemetryBlocksAndTheTrafficLog) {
  // The byte after the position data chooses the layout. A backquote brings two hex pairs for
  // channels 1 and 3 (1A is 26), an apostrophe five pairs, and 0x1d, in the place of the symbol
  // table, five raw bytes ("A" is 65). The literal is split after \x1d because the hex escape
  // would otherwise take in "ABCDE".
  const struct {
    std::string payload;
    const char* micEText;
    const char* comment;  // what the record keeps after course/speed
  } kCases[] = {
      {"`(_fn3Oj/`1A2B rest", "T#MIC,026,---,043,---,---", " rest"},
      {"`(_fn3Oj/'0102030AFFxx", "T#MIC,001,002,003,010,255", "xx"},
      {"`(_fn3Oj\x1d"
       "ABCDEok",
       "T#MIC,065,066,067,068,069", "ok"},
      {"`(_fn3Oj/plain", "", "plain"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.micEText);
    const int before = st().tables.trafficCount;
    Receive("K2ABC>S32U6T:" + c.payload);
    // The case without telemetry runs last, so it also shows that the previous packet's text is
    // cleared.
    EXPECT_EQ(st().decode.micEText, c.micEText);
    const Record80* row = Row("K2ABC");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text::TrimRight(row->From(45)), std::string(c.comment) + "/Mic-E/M3/Returning.");
    if (*c.micEText == '\0') {
      EXPECT_EQ(st().tables.trafficCount, before);
      continue;
    }
    ASSERT_EQ(st().tables.trafficCount, before + 1);
    EXPECT_EQ(text::TrimRight(st().tables.trafficLog[before + 1].view()),
              std::string("K2ABC     241200 ") + c.micEText);
    // The same telemetry again is not logged twice.
    Receive("K2ABC>S32U6T:" + c.payload);
    EXPECT_EQ(st().tables.trafficCount, before + 1);
  }
}

// The reader alone: a line in, the plain report and what the store files out.
TEST(MicEReader, LineInValueOut) {
  const struct {
    const char* line;
    bool read;
    bool emergency;
    const char* telemetry;
    const char* payload;  // the rewritten payload's first 27 characters
  } kCases[] = {
      {"K2ABC>S32U6T:`(_fn3Oj/`1A2B rest", true, false, "T#MIC,026,---,043,---,---",
       "/241200z3325.64N/01207.74Wj"},
      {"K2ABC>S32U6T:`(_fn3Oj/plain", true, false, "", "/241200z3325.64N/01207.74Wj"},
      // Message code 7 (all bits clear): the emergency call.
      {"K2ABC>332564:`(_fn3Oj/", true, true, "", "/241200z3325.64S/01207.74Ej"},
      {"K2ABC>S32M6T:`(_fn3Oj/", false, false, "", "`(_fn3Oj/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt;
    pkt.line = c.line;
    pkt.headerEnd = static_cast<int>(pkt.line.find(':')) + 1;
    pkt.destCol = static_cast<int>(pkt.line.find('>')) + 1;
    const MicEFound f = ReadMicE(pkt, text::Mid(pkt.line, pkt.destCol + 1, 6), "241200z");
    EXPECT_EQ(f.read, c.read);
    EXPECT_EQ(f.emergency, c.emergency);
    EXPECT_EQ(f.telemetry, c.telemetry);
    EXPECT_EQ(std::string(text::Left(pkt.Payload(), 27)), c.payload);
  }
}

TEST_F(MicETest, RelayedMicEIsNotDecodedAsMicE) {
  Receive("SRC>APRS:}N0CALL>S32U6T,WIDE:`(_fn3Oj/");
  const Record80* row = Row("N0CALL");
  if (row != nullptr) {
    EXPECT_EQ(row->Trimmed().find("/Mic-E/"), std::string::npos);
  }
  EXPECT_TRUE(st().decode.micEText.empty());
}

// A destination that is no Mic-E latitude stores no position: the packet
// is its sender's status.
TEST_F(MicETest, InvalidDestinationsStoreNothing) {
  // ReadMicEDestination gives a latitude text even for "S32" and "M32U6T", so a filled text is no
  // proof of a valid destination.
  const char* kDestinations[] = {"JJX", "S32U6", "S32M6T", "S32U6TX", "s32u6t", "S3-U6T"};
  for (const char* dest : kDestinations) {
    SCOPED_TRACE(dest);
    const std::string line = std::string("AD7AS-9>") + dest + ",WIDE1-1:`(_fn3Oj/]\"4-}Mobile";
    Receive(line);
    EXPECT_FALSE(st().handover.positReady);
    EXPECT_EQ(Row("AD7AS-9"), nullptr);
    ASSERT_NE(Status("AD7AS-9"), nullptr);
    EXPECT_EQ(Status("AD7AS-9")->Get(18, 4), "`(_f");
  }
  // The SSID does not count towards the six characters.
  Receive("AD7AS-9>S32U6T-1,WIDE1-1:`(_fn3Oj/]\"4-}Mobile");
  ASSERT_NE(Row("AD7AS-9"), nullptr);
  EXPECT_EQ(Row("AD7AS-9")->Get(19, 18), "3325.64N/01207.74W");
}

TEST_F(MicETest, JunkBytesNeverBreakTheRecord) {
  // Short payloads, bytes below 28 and 8-bit bytes: no crash, a record of 80 columns.
  const std::string kLines[] = {
      "K3ABC>S32U6T:`",
      "K3ABC>S32U6T:`(",
      "K3ABC>S32U6T:`\x01\x02\x03\x04\x05\x06\x07",
      "K3ABC>S3:`\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8'",
      "K3ABC>%%%%%%:`(_fn3Oj/",
  };
  for (const std::string& line : kLines) {
    SCOPED_TRACE(line);
    Receive(line);
    const int row = RowNumber("K3ABC");
    // Whether such a line makes a row is left open; a row that exists must keep its full width.
    if (row > 0) {
      EXPECT_EQ(st().tables.stationRecord[row].view().size(), 80u);
    }
  }
}

}  // namespace
}  // namespace kivo::test
