/*
 * SendPkt hands one payload to up to two outlets, and these cases check what each gets, when it is
 * left out and what the operator sees and hears. The payload is passed by reference and trimmed in
 * place, so the caller's string changes too. Both outlets are read from the record of serial
 * writes.
 */
#include "transmit/send_pkt.h"

#include <gtest/gtest.h>

#include "tx_fixture.h"

namespace kivo {
namespace {

TEST(SendPkt, InternetCopyFirstThenTheBarePayloadToTheTnc) {
  test::TxStation s;
  std::string payload = ">011200z Net tonight   ";
  SendPkt(s.st, s.p, 2, payload);
  EXPECT_EQ(payload, ">011200z Net tonight");  // the caller sees the trimmed text
  ASSERT_EQ(s.serial.writes.size(), 2u);
  EXPECT_EQ(s.serial.writes[0].channel, 2);
  // The internet copy carries its own header, while the TNC gets the bare payload because it adds
  // call and path itself from MYCALL and UNPROTO.
  EXPECT_EQ(s.serial.writes[0].bytes, "N0CALL>APRS,TCPIP*:>011200z Net tonight\r");
  EXPECT_EQ(s.serial.writes[1].channel, 1);
  EXPECT_EQ(s.serial.writes[1].bytes, ">011200z Net tonight\r");
}

TEST(SendPkt, WhereEachCopyGoes) {
  const struct {
    const char* name;
    // The flags use -1 for on and 0 for off. Selector 0 and server mode hold back only the radio
    // copy, and selector 2 makes no exception to server mode.
    int selector, xmt, tnc, telnet, server;
    bool toNet, toTnc;
  } kCases[] = {
      {"both", 1, -1, -1, -1, 0, true, true},
      {"transmitter off", 1, 0, -1, -1, 0, true, false},
      {"selector 0", 0, -1, -1, -1, 0, true, false},
      {"server mode", 1, -1, -1, -1, -1, true, false},
      {"server mode, status", 2, -1, -1, -1, -1, true, false},
      {"no TNC", 1, -1, 0, -1, 0, true, false},
      {"radio only", 1, -1, -1, 0, 0, false, true},
      {"nothing", 1, 0, 0, 0, 0, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh station for each row keeps the write counts to this one call.
    test::TxStation s;
    s.st.settings.xmtEnabled = c.xmt;
    s.st.settings.tncPresent = c.tnc;
    s.st.settings.telnetPresent = c.telnet;
    s.st.settings.serverMode = c.server;
    std::string payload = "=4903.50N/07201.75W-";
    SendPkt(s.st, s.p, c.selector, payload);
    EXPECT_EQ(s.serial.Texts(2).size(), c.toNet ? 1u : 0u);
    EXPECT_EQ(s.serial.Texts(1).size(), c.toTnc ? 1u : 0u);
  }
}

TEST(SendPkt, CornerShowsWhereItWent) {
  test::TxStation s;
  s.st.settings.xmtEnabled = 0;
  std::string payload = "?APRS?";
  SendPkt(s.st, s.p, 1, payload);
  // "Sending " in the corner, "TELNET" beside it, no " & TNC".
  EXPECT_NE(s.t.screen.Point(69 * 8 - 4, 7), 0);
  EXPECT_EQ(s.t.speaker.tones().empty(), false);
  test::TxStation quiet;
  // A text screen suppresses both the corner notice and the tone, but the packet must still go
  // out.
  quiet.st.screen.textScreen = true;
  SendPkt(quiet.st, quiet.p, 1, payload);
  EXPECT_TRUE(quiet.t.speaker.tones().empty());
  EXPECT_EQ(quiet.t.screen.Point(69 * 8 - 4, 7), 0);
  EXPECT_EQ(quiet.serial.Texts(1).size(), 1u);
}

}  // namespace
}  // namespace kivo
