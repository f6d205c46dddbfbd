#include "decode/act_on_decoded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/header.h"
#include "decode/mic_e.h"
#include "decode/path_read.h"
#include "decode/special_read.h"
#include "decode_fixture.h"
#include "station/main_loop.h"
#include "support/morse_heard.h"

namespace kivo::test {
namespace {

TEST(SpecialReader, PayloadInValueOut) {
  const struct {
    const char* payload;
    bool weatherStation;
    double sinceLastPing;
    bool weatherQuery;
    const char* symbols;  // empty: no mobile symbol set
    bool systemMessage;
    bool ping;
    bool answered;
  } kCases[] = {
      {"?WX? from a friend", true, 99, true, "", false, false, true},
      {"?WX? from a friend", false, 99, false, "", false, false, false},
      {"!APRS1<ABCDEFGHIJKLMNO", false, 99, false, "ABCDEFGHIJKLMNO", false, false, true},
      {"!APRS1<ABCDEFGHIJKLMNOP", false, 99, false, "", false, false, false},  // not 22 long
      {"!APRSM>0123456789x17 system says hi", false, 99, false, "", true, false, false},
      {"!APRSM>0123456789x16 an hour ago", false, 99, false, "", false, false, false},
      {"Ping! are you there", false, 11, false, "", false, true, true},
      {"Ping! are you there", false, 5, false, "", false, false, false},  // too soon
      {"Ping!are you there", false, 99, false, "", false, false, false},
      {"!4903.50N/07201.75W-", true, 99, false, "", false, false, false},
      {"", true, 99, false, "", false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    const SpecialView v{c.weatherStation, "241700", 1000, 1000 - c.sinceLastPing};
    const SpecialFound f = ReadSpecial(c.payload, v);
    EXPECT_EQ(f.weatherQuery, c.weatherQuery);
    EXPECT_EQ(f.mobileSymbols, *c.symbols != '\0');
    EXPECT_EQ(f.symbols, c.symbols);
    EXPECT_EQ(f.systemMessage, c.systemMessage);
    EXPECT_EQ(f.message, c.systemMessage ? c.payload : "");
    EXPECT_EQ(f.ping, c.ping);
    EXPECT_EQ(f.Answered(), c.answered);
  }
}

TEST(PathReader, HeaderAndHeardDirect) {
  const struct {
    const char* line;
    bool heardDirect;
    const char* header;
  } kCases[] = {
      {"K1ABC>APRS,WIDE2-2:!4903.50N/07201.75W-", true, "K1ABC>APRS,WIDE2-2:"},
      {"K1ABC>APRS,N0DIG*,WIDE2-1:!4903.50N/07201.75W-", false, "K1ABC>APRS,N0DIG*,WIDE2-1:"},
      {"K1ABC>APRS:!4903.50N/07201.75W-*", false, "K1ABC>APRS:"},  // a "*" in the payload
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    RcvPacket pkt;
    pkt.line = c.line;
    Settings s;
    ASSERT_TRUE(Parsepak(pkt, HeaderView::Of(s, "N0OWN    ")).accepted);
    const PathFound f = ReadPath(pkt);
    EXPECT_TRUE(f.record);
    EXPECT_EQ(f.heardDirect, c.heardDirect);
    EXPECT_EQ(f.header, c.header);
  }
}

TEST(MicETrafficLine, OnlyTextTheNewestLineDoesNotSay) {
  Tables t;
  t.localStamp = "241200";
  EXPECT_EQ(MicETraffic(t, "K2ABC    ", ""), "");
  EXPECT_EQ(MicETraffic(t, "K2ABC    ", "T#MIC123,456"), "K2ABC     241200 T#MIC123,456");
  t.trafficCount = 1;
  t.trafficLog[1].Set("K2ABC     241200 T#MIC123,456");
  EXPECT_EQ(MicETraffic(t, "K2ABC    ", "T#MIC123,456"), "");
  EXPECT_EQ(MicETraffic(t, "K2ABC    ", "T#MIC123,457"), "K2ABC     241200 T#MIC123,457");
}

// The decoder only hands over what a line leaves to show, send or play:
// nothing of it happens before the act step.
class DecodedActsTest : public DecodeTest {
 protected:
  gfx::Sprite Corner() { return pf().screen.Get(436, 0, 639, 13); }
  gfx::Sprite StatusRow() {
    const int row = st().screen.textRows - 2;
    return pf().screen.Get(0, (row - 1) * 14, 639, row * 14 - 1);
  }
  gfx::Sprite RowFour() { return pf().screen.Get(8, 3 * 14, 160, 4 * 14 - 1); }
};

TEST_F(DecodedActsTest, DgpsCornerAndRelay) {
  st().settings.dgpsRelay = -1;
  ASSERT_EQ(station.serial.Open(2, "COM2:", 9600), 0);
  pf().screen.Clear();
  const gfx::Sprite before = Corner();
  const DecodeResult r = DoRcvPkt(st(), pf(), "SRC>DGPS:corrections here");
  EXPECT_TRUE(r.dgps);
  EXPECT_EQ(Corner().pixels, before.pixels);
  EXPECT_EQ(station.serial.Sent(2), "");
  ActOnDecoded(st(), pf(), r);
  EXPECT_NE(Corner().pixels, before.pixels);
  EXPECT_EQ(station.serial.Sent(2), "corrections here");
}

TEST_F(DecodedActsTest, IdBeaconBox) {
  pf().screen.Clear();
  const gfx::Sprite before = StatusRow();
  const DecodeResult r = DoRcvPkt(st(), pf(), "K1ABC>ID:K1ABC/R RELAY/D K1ABC-1/B");
  EXPECT_TRUE(r.idBeacon);
  EXPECT_EQ(st().tables.idBeaconCount, 1);  // the store counted it
  EXPECT_EQ(StatusRow().pixels, before.pixels);
  ActOnDecoded(st(), pf(), r);
  EXPECT_NE(StatusRow().pixels, before.pixels);

  const DecodeResult status = DoRcvPkt(st(), pf(), "K1ABC>APRS:>Net tonight");
  EXPECT_FALSE(status.idBeacon);
}

TEST_F(DecodedActsTest, PingAnsweredAfterTheStore) {
  MorseEar ear(station);
  const DecodeResult r = DoRcvPkt(st(), pf(), "K1ABC>APRS:Ping! are you there");
  EXPECT_TRUE(r.special.ping);
  EXPECT_EQ(r.kind, PacketKind::kQuery);
  EXPECT_EQ(st().decode.pingAnswerTime, station.clock.Seconds());  // stored at once
  EXPECT_TRUE(ear.words().empty());
  ActOnDecoded(st(), pf(), r);
  EXPECT_EQ(ear.words(), std::vector<std::string>{"V"});
}

TEST_F(DecodedActsTest, OwnGpsCornerAndReadout) {
  st().screen.currentPage = "MAP";
  pf().screen.Clear();
  const gfx::Sprite corner = Corner();
  const gfx::Sprite readout = RowFour();
  const DecodeResult r =
      DoRcvPkt(st(), pf(), "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
  EXPECT_EQ(r.nmeaShown.goodFix, "RMC");
  EXPECT_TRUE(r.nmeaShown.statusFrame);
  EXPECT_EQ(r.nmeaShown.readout, "084 @ 25 MPH ");
  EXPECT_TRUE(r.positReady);  // the fix itself is handed over for the store
  EXPECT_EQ(Corner().pixels, corner.pixels);
  EXPECT_EQ(RowFour().pixels, readout.pixels);
  ActOnDecoded(st(), pf(), r);
  EXPECT_NE(Corner().pixels, corner.pixels);
  EXPECT_NE(RowFour().pixels, readout.pixels);
}

TEST_F(DecodedActsTest, ClockLockShownAndPlayedAfterTheStore) {
  MorseEar ear(station);
  st().decode.clockSyncRequest = true;
  const DecodeResult r =
      DoRcvPkt(st(), pf(), "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
  EXPECT_FALSE(st().decode.clockSyncRequest);  // the clock took it at once
  EXPECT_TRUE(r.nmeaShown.clockLocked);
  ASSERT_EQ(r.nmeaShown.topLines.size(), 1u);
  EXPECT_EQ(r.nmeaShown.topLines[0].text, "* PC now locked to GPS mins *");
  EXPECT_TRUE(ear.words().empty());
  ActOnDecoded(st(), pf(), r);
  EXPECT_EQ(ear.words(), std::vector<std::string>{"OK"});
}

// Through the main loop: a line from the TNC port is decoded, stored, and
// what it left is done.
TEST_F(DecodedActsTest, TheMainLoopRelaysAndAnswers) {
  MorseEar ear(station);
  st().settings.tncPresent = -1;
  st().settings.dgpsRelay = -1;
  OpenChannels(st(), pf());
  ASSERT_EQ(station.serial.Open(2, "COM2:", 9600), 0);
  station.serial.Feed(1, "SRC>DGPS:corrections here\rK1ABC>APRS:Ping! are you there\r");
  for (int i = 0; i < 6; ++i) MainLoopPass(st(), pf());
  EXPECT_EQ(station.serial.Sent(2), "corrections here");
  EXPECT_EQ(ear.words(), std::vector<std::string>{"V"});
}

TEST_F(DecodedActsTest, ResultCarriesPathAndInternetMark) {
  const struct {
    const char* line;
    bool internet;
    bool path;
  } kCases[] = {
      {"K1ABC>APRS,WIDE2-1:!4903.50N/07201.75W-", false, true},
      {"K1ABC>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-", true, true},
      {"K9XYZ>APRS:>a status of a station not in the table", false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    EXPECT_EQ(last.internet, c.internet);
    EXPECT_EQ(last.path.record, c.path);
  }
}

}  // namespace
}  // namespace kivo::test
