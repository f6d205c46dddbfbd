#include "decode/do_rcv_pkt.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "decode_fixture.h"
#include "support/morse_heard.h"
#include "text/text.h"

namespace kivo::test {
namespace {

using DoRcvPktTest = DecodeTest;

TEST_F(DoRcvPktTest, CleansPortPrefixAndLeadingJunk) {
  const struct {
    const char* line;
    const char* key;  // the row the position lands in
  } kCases[] = {
      {"p2 N0CALL>APRS:!4903.50N/07201.75W-", "N0CALL"},
      {"p1 K1ABC>APRS:!4903.50N/07201.75W-", "K1ABC"},
      // "p3" is no port: only the "p" goes, and the call starts with the digit.
      {"p3 W1XYZ>APRS:!4903.50N/07201.75W-", "3 W1XYZ"},
      {"cmd:  ..;W2XYZ>APRS:!4903.50N/07201.75W-", "W2XYZ"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    const Record80* row = Row(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Get(19, 18), "4903.50N/07201.75W");
  }
  // Nothing before the last character starts a call: only that one is left, not shown.
  Receive("abc def ghi jkl mno;");
  EXPECT_EQ(st().tables.stationCount, 4);
  EXPECT_EQ(st().tables.statusCount, 0);
}

// Internet stations send lower-case calls: a line that begins with a call
// and its ">" keeps it as it stands.
TEST_F(DoRcvPktTest, LowerCaseSourceCallsStand) {
  const struct {
    const char* line;
    const char* key;
  } kCases[] = {
      {"g7leu>APKRAM,TCPIP*,qAU,jFindU-JS:/241711z5220.49N/00012.43W[mark (iPhone)", "g7leu"},
      {"kd8mey-10>APRS,TCPIP*:!4903.50N/07201.75W-", "kd8mey-10"},
      {"weca>APD225,TCPIP*,qAI,weca:!4104.67NI07348.25W&PHG7450", "weca"},
      {"Ab1cd-Z>APRS:=4903.50N/07201.75W-", "Ab1cd-Z"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    EXPECT_NE(Row(c.key), nullptr);
  }
  EXPECT_EQ(st().tables.stationCount, 4);
}

// Lines up to the longest legal frame decode; the comment is cut to the record.
TEST_F(DoRcvPktTest, LongLinesDecodeWithTheirCommentCut) {
  const std::string path = "K1LONG-9>APRS,WIDE1-1,WIDE2-2,qAR,K1GATE-10,T2BOSTON,T2HUB1,FIRST";
  const std::string line = path + ":!4903.50N/07201.75W>" + std::string(400, 'c');
  ASSERT_GT(line.size(), 150u);
  EXPECT_EQ(Receive(line), "Add:");
  const Record80* row = Row("K1LONG-9");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->view().size(), 80u);
  EXPECT_EQ(row->Get(19, 18), "4903.50N/07201.75W");
  EXPECT_EQ(row->From(38), std::string(43, 'c'));
}

TEST_F(DoRcvPktTest, RelayMarkLatchDropsEchoes) {
  const std::string pad(60, 'x');
  EXPECT_EQ(Receive("K1ABC>APRS:>" + pad + "END- <"), "New:");
  EXPECT_TRUE(st().decode.relayMarkLatch);
  EXPECT_EQ(Receive("K1ABD>APRS:>" + pad + "END-<"), "HRD:");
  EXPECT_EQ(Status("K1ABD"), nullptr);
  EXPECT_EQ(Receive("K1ABE>KIVOW:>short"), "HRD:");
  EXPECT_EQ(Status("K1ABE"), nullptr);
  // Other lines are still decoded while the latch is on.
  EXPECT_EQ(Receive("K1ABF>APRS:!4903.50N/07201.75W-"), "Add:");
}

TEST_F(DoRcvPktTest, LongLinesAreOnlyTagged) {
  EXPECT_EQ(Receive("K1ABC>APRS:>" + std::string(501, 'y')), "Long");
  EXPECT_EQ(Status("K1ABC"), nullptr);
  EXPECT_EQ(Receive("K1ABC>APRS:>" + std::string(500, 'y')), "New:");  // 512 characters
}

TEST_F(DoRcvPktTest, CountsPacketsAndRecordsThePath) {
  Receive("K1ABC>APRS,DIGI*,WIDE2-1:!4903.50N/07201.75W-");
  const int row = RowNumber("K1ABC");
  ASSERT_GT(row, 0);
  const PathRow& path = st().tables.stationPath[row];
  EXPECT_EQ(path.Trimmed(), " K1ABC>APRS,DIGI*,WIDE2-1:");
  EXPECT_EQ(st().tables.stationHeard[row].At(1), '!');

  Receive("K1ABC>APRS:!4903.50N/07201.75W-");
  EXPECT_EQ(path.Trimmed(), "*K1ABC>APRS:");
  Receive("K1ABC>APRS,DIGI*:!4903.50N/07201.75W-");
  EXPECT_EQ(path.Trimmed(), "*K1ABC>APRS,DIGI*:");  // heard direct once stays
  EXPECT_EQ(st().tables.stationHeard[row].At(1), '#');

  // A "*" only in the payload counts as digipeated.
  Receive("K2ABC>APRS:!4903.50N/07201.75W-*star");
  EXPECT_EQ(st().tables.stationPath[RowNumber("K2ABC")].At(1), ' ');
  // The source call's own "*" does not.
  Receive("K3ABC*>APRS:!4903.50N/07201.75W-");
  EXPECT_EQ(st().tables.stationPath[RowNumber("K3ABC")].At(1), '*');
  // Headers longer than the path row are cut.
  Receive("K4ABC>APRS,WIDE1-1,WIDE2-2,qAR,LONGDIGI-1,OTHER-15:!4903.50N/07201.75W-");
  EXPECT_EQ(st().tables.stationPath[RowNumber("K4ABC")].Get(2, 43),
            "K4ABC>APRS,WIDE1-1,WIDE2-2,qAR,LONGDIGI-1,O");
}

TEST_F(DoRcvPktTest, InternetPacketsKeepTheirCount) {
  Receive("K1ABC>APRS,TCPIP*:!4903.50N/07201.75W-");
  const int row = RowNumber("K1ABC");
  Receive("K1ABC>APRS,TCPIP*:!4903.51N/07201.75W-");
  Receive("K1ABC>APRS,TCPIP*:!4903.52N/07201.75W-");
  EXPECT_EQ(st().tables.stationHeard[row].At(1), '#');
  EXPECT_EQ(st().tables.stationRecord[row].Get(19, 8), "4903.52N");
  // A status from the internet is stored but records no path.
  Receive("K1ABC>APRS,TCPIP*:>on the net");
  EXPECT_EQ(st().tables.stationHeard[row].At(1), '$');
  ASSERT_NE(Status("K1ABC"), nullptr);
}

TEST_F(DoRcvPktTest, PingIsAnsweredOnceInTenSeconds) {
  MorseEar ear(station);
  Receive("K1ABC>APRS:Ping! are you there");
  EXPECT_EQ(Status("K1ABC"), nullptr);
  station.clock.Advance(5);
  Receive("K1ABC>APRS:Ping! are you there");  // too soon: an ordinary beacon
  EXPECT_EQ(ear.words(), std::vector<std::string>{"V"});
  station.clock.Advance(6);
  Receive("K1ABC>APRS:Ping! are you there");
  EXPECT_EQ(ear.words(), (std::vector<std::string>{"V", "V"}));
}

TEST_F(DoRcvPktTest, QueriesAndSystemPayloads) {
  // Only a weather station answers ?WX?.
  Receive("K1ABC>APRS:?WX? from a friend");
  EXPECT_FALSE(st().decode.wxReplyPending);
  ASSERT_NE(Status("K1ABC"), nullptr);

  st().tables.stationRecord[0].SetAt(37, '_');
  const double now = station.clock.Seconds();
  Receive("K2ABC>APRS:?WX? from a friend");
  EXPECT_TRUE(st().decode.wxReplyPending);
  EXPECT_GE(st().decode.wxReplyDue, now);
  EXPECT_LT(st().decode.wxReplyDue, now + 30);
  EXPECT_EQ(Status("K2ABC"), nullptr);

  Receive("K3ABC>APRS:!APRS1<ABCDEFGHIJKLMNO");
  EXPECT_EQ(st().settings.mobileSymbolSet, "ABCDEFGHIJKLMNO");
  Receive("K3ABC>APRS:!APRS1<ABCDEFGHIJKLMNOP");  // not 22 characters
  EXPECT_EQ(st().settings.mobileSymbolSet, "ABCDEFGHIJKLMNO");

  st().tables.localStamp = "241700";
  Receive("K4ABC>APRS:!APRSM>0123456789x17 system says hi");
  EXPECT_EQ(st().decode.systemMessage, "!APRSM>0123456789x17 system says hi");
}

TEST_F(DoRcvPktTest, ItemsBecomeObjects) {
  EXPECT_EQ(Receive("N0CALL-9>APRS:)AID#2!4903.50N/07201.75WA"), "Add:");
  const Record80* row = Row("AID#2");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get(1, 44), "AID#2     *241200z4903.50N/07201.75WA       ");
  EXPECT_EQ(row->Get(75, 6), "<LL-9>");
  // A name longer than an object name is cut to 9 characters.
  Receive("N0CALL-9>APRS:)ABCDEFGHIJK!4903.50N/07201.75WA");
  ASSERT_NE(Row("ABCDEFGHI"), nullptr);
  EXPECT_EQ(Row("ABCDEFGHI")->At(11), '*');
}

TEST_F(DoRcvPktTest, MessagesReachTheMessageDecoderAtTheSameColumns) {
  const char* kLines[] = {
      "K1ABC>APRS::N0OWN    :hello there{12",
      "K1ABC>APRS:N0OWN    :hello there{12",
      "K1ABC>APRS:N0OWN-12 :hello there{12",
  };
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    st().tables.incomingCount = 0;  // each form arrives as a new message, not a copy
    Receive(line);
    EXPECT_EQ(st().handover.dispositionTag, "Msg:");
    EXPECT_EQ(text::Mid(line, st().handover.headerEnd + 1, 5), "N0OWN");
  }
  EXPECT_EQ(Status("K1ABC"), nullptr);
}

TEST_F(DoRcvPktTest, ConnectNoticeIsKeptForTheTerminal) {
  Receive("*** CONNECTED to N0CALL");
  EXPECT_EQ(st().decode.connectNotice, "*** CONNECTED to N0CALL");
  EXPECT_EQ(st().tables.stationCount, 0);
}

// Line in, value out: what the line was, whether a decoder took it, the
// keys, the position for the store step and why nothing was stored.
TEST_F(DoRcvPktTest, ResultSaysWhatTheLineWas) {
  const struct {
    const char* line;
    PacketKind kind;
    bool decoded;
    const char* sender;
    std::optional<DropReason> drop;
    bool positReady;
  } kCases[] = {
      {"N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test", PacketKind::kPosition, true, "N0CALL   ",
       std::nullopt, true},
      {"N0CALL>APRS:>just a status", PacketKind::kPosition, true, "N0CALL   ", std::nullopt, false},
      {"SRC>T2SP0W,WIDE:`c51l!Uv/]\"4-}", PacketKind::kMicE, true, "SRC      ", std::nullopt, true},
      {"SRC>APRS::N0OWN    :hello{1", PacketKind::kMessage, true, "SRC      ", std::nullopt, false},
      {"SRC>APRS:;OBJ      *241200z4903.50N/07201.75W-obj", PacketKind::kObject, true, "SRC      ",
       std::nullopt, true},
      {"SRC>APRS:)AID#2!4903.50N/07201.75WA", PacketKind::kObject, true, "SRC      ", std::nullopt,
       true},
      {"SRC>APRS:$GPRMC,120000,A,4903.50,N,07201.75,W,0,0,240126,,*00", PacketKind::kNmea, true,
       "SRC      ", std::nullopt, true},
      {"WXSTN>APRS:#411900000000A", PacketKind::kWeather, false, "WXSTN    ", std::nullopt, true},
      {"SRC>APRS:?WX?", PacketKind::kPosition, true, "SRC      ", std::nullopt, false},
      {"SRC>XYZZY:>no APRS destination", PacketKind::kNone, false, "SRC      ",
       DropReason::kNotAprs, false},
      {"N0CALL>APRS !4903.50N/07201.75W-", PacketKind::kNone, false, "", DropReason::kBadHeader,
       false},
      {"N0OWN>APRS:!4903.50N/07201.75W-", PacketKind::kNone, false, "N0OWN    ",
       DropReason::kOwnEcho, false},
      {"*** CONNECTED to N0CALL", PacketKind::kNotice, true, "", std::nullopt, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    EXPECT_EQ(last.kind, c.kind);
    EXPECT_EQ(last.decoded, c.decoded);
    EXPECT_EQ(last.senderKey, c.sender);
    EXPECT_EQ(last.drop, c.drop);
    EXPECT_EQ(last.positReady, c.positReady);
    EXPECT_EQ(last.dispositionTag, st().handover.dispositionTag);
    if (c.positReady) {
      EXPECT_EQ(last.row, st().tables.currentStation);
    }
  }
  // The result keeps the line as heard (the relayed header unwrapped), not
  // the record a decoder made of it.
  Receive("SRC>APRS:}SRC2>APRS,WIDE:;OBJ      *241200z4903.50N/07201.75W-obj");
  EXPECT_EQ(last.line, "SRC2>APRS,WIDE,SRC*:;OBJ      *241200z4903.50N/07201.75W-obj");
  EXPECT_EQ(last.Payload(), ";OBJ      *241200z4903.50N/07201.75W-obj");
  EXPECT_TRUE(last.relayed);
  EXPECT_EQ(last.senderKey, "SRC2     ");
  EXPECT_EQ(last.stationKey, "OBJ      ");
  // A long line is tagged and counted, not decoded.
  Receive("N0CALL>APRS:>" + std::string(600, 'x'));
  EXPECT_EQ(last.drop, DropReason::kTooLong);
  EXPECT_FALSE(last.decoded);
}

}  // namespace
}  // namespace kivo::test
