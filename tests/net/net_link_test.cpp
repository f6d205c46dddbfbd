#include "net/net_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "net_fixture.h"
#include "setup/config_file.h"
#include "station/dump_state.h"
#include "transmit/send_pkt.h"

namespace kivo {
namespace {

using namespace test;  // NetStation and the key codes

std::string Row64(std::string text) {
  text.resize(64, ' ');
  return text;
}

TEST(LoginLine, NameAndVersionAreTwoWordsAndNoCodeLogsInReceiveOnly) {
  NetStation t("K1ABCD");
  t.state.net.passCode = "12345";
  EXPECT_EQ(LoginLine(t.state), "user K1ABCD pass 12345 vers KIVOnet K01");
  EXPECT_EQ(MaskedLoginLine(t.state), "user K1ABCD pass ***** vers KIVOnet K01");
  t.state.net.serverFilter = "r/39.0/-77.0/100";
  EXPECT_EQ(LoginLine(t.state), "user K1ABCD pass 12345 vers KIVOnet K01 filter r/39.0/-77.0/100");
  // An empty code still has to fill its place in the line, so -1 goes out instead and the words
  // after it keep their positions.
  t.state.net.passCode = "";
  EXPECT_EQ(LoginLine(t.state), "user K1ABCD pass -1 vers KIVOnet K01 filter r/39.0/-77.0/100");
}

TEST(TerminalKeys, MacroKeysSendTheStoredRowsWholeAndTheLoginLine) {
  NetStation t("W9XYZ-7");
  Settings& s = t.state.settings;
  s.savedPaths[1] = "ATDT5551234";
  s.savedPaths[2] = "Guest login";
  s.savedPaths[3] = "TELNET ROTATE.APRS2.NET 14580";
  t.state.net.passCode = "-1";
  const struct {
    int scan;
    std::string sent;
    // TerminalKeys changes the key it is given. A macro key it has handled comes back empty, Alt-C
    // comes back as Esc so that the terminal leaves at once, and a key it does not know comes back
    // as it was.
    std::string keyAfter;
  } kCases[] = {
      {kAltD, Row64("ATDT5551234") + "\r", ""},
      {kAltL, Row64("Guest login") + "\r", ""},
      {kAltC, Row64("TELNET ROTATE.APRS2.NET 14580") + "\r", "\x1b"},
      {kAltV, "user W9XYZ-7 pass -1 vers KIVOnet K01\r", ""},
      {kAltX, "", NetStation::Ext(test::kAltX)},
      {59, "", NetStation::Ext(59)},  // F1 is not a macro key
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.scan);
    t.serial.ClearSent(2);
    std::string key = NetStation::Ext(c.scan);
    TerminalKeys(t.state, t.platform, key, 2);
    EXPECT_EQ(t.serial.Sent(2), c.sent);
    EXPECT_EQ(key, c.keyAfter);
  }
  // A row never set holds "*", and that is what goes.
  s.savedPaths[1] = "*";
  t.serial.ClearSent(2);
  std::string key = NetStation::Ext(kAltD);
  TerminalKeys(t.state, t.platform, key, 2);
  EXPECT_EQ(t.serial.Sent(2), Row64("*") + "\r");
  // Ordinary keys pass untouched.
  key = "a";
  TerminalKeys(t.state, t.platform, key, 2);
  EXPECT_EQ(key, "a");
}

TEST(TerminalKeys, MainScreenHandlerTakesMacroKeysOnlyWithAnInternetLink) {
  NetStation t;
  t.state.settings.savedPaths[3] = "TELNET 127.0.0.1 14580";
  EXPECT_TRUE(NetExtendedKey(t.state, t.platform, NetStation::Ext(kAltC)));
  EXPECT_EQ(t.serial.Sent(2), Row64("TELNET 127.0.0.1 14580") + "\r");
  EXPECT_FALSE(NetExtendedKey(t.state, t.platform, NetStation::Ext(72)));  // Up arrow
  // Without the link the same key is reported as not handled, and nothing may reach the channel.
  t.state.settings.telnetPresent = 0;
  t.serial.ClearSent(2);
  EXPECT_FALSE(NetExtendedKey(t.state, t.platform, NetStation::Ext(kAltC)));
  EXPECT_EQ(t.serial.Sent(2), "");
}

TEST(NetLineRead, ConnectionReportAfterTheConnectStringLogsInOnce) {
  NetStation t("K1ABC");
  t.state.net.passCode = "23456";
  const std::string login = "user K1ABC pass 23456 vers KIVOnet K01\r";
  auto altC = [&t] {
    std::string key = NetStation::Ext(kAltC);
    TerminalKeys(t.state, t.platform, key, 2);
  };
  // No connect string sent: a report is only a line.
  NetLineRead(t.state, t.platform, "CONNECTED to 127.0.0.1");
  EXPECT_EQ(t.serial.Sent(2), "");

  altC();
  t.serial.ClearSent(2);
  NetLineRead(t.state, t.platform, "# aprsc 2.1.14");
  EXPECT_EQ(t.serial.Sent(2), "");
  NetLineRead(t.state, t.platform, "CONNECTED to 127.0.0.1");
  EXPECT_EQ(t.serial.Sent(2), login);
  NetLineRead(t.state, t.platform, "CONNECTED to 127.0.0.1");
  EXPECT_EQ(t.serial.Sent(2), login);

  // The report still waiting behind an empty line counts too.
  altC();
  t.serial.ClearSent(2);
  NetLineRead(t.state, t.platform, "", "\nCONNECTED to 127.0.0.1\r\n");
  EXPECT_EQ(t.serial.Sent(2), login);

  // A station named like a modem's report is only a packet.
  NetLineRead(t.state, t.platform, "BUSY>APRS:>on the air");
  EXPECT_EQ(t.state.transmit.netLink, NetLink::kLoggedIn);
  EXPECT_FALSE(t.state.net.redialDue);

  // A failed attempt ends the wait.
  altC();
  t.serial.ClearSent(2);
  NetLineRead(t.state, t.platform, "NO CONNECT: refused");
  NetLineRead(t.state, t.platform, "CONNECTED to 127.0.0.1");
  EXPECT_EQ(t.serial.Sent(2), "");
}

// A refused or dropped connection is called again by itself, the pause
// doubling up to half a minute (each a little short by its jitter); a login
// answered resets it.
TEST(NetLinkPass, RedialsAfterGrowingPauses) {
  NetStation t("K1ABC");
  t.state.settings.savedPaths[3] = "TELNET 127.0.0.1 14580";
  const std::string dial = Row64("TELNET 127.0.0.1 14580") + "\r";
  auto pauseUntilDial = [&] {
    t.serial.ClearSent(2);
    double waited = 0;
    while (t.serial.Sent(2).empty() && waited < 600) {
      t.clock.Advance(0.5);
      waited += 0.5;
      NetLinkPass(t.state, t.platform);
    }
    EXPECT_EQ(t.serial.Sent(2), dial);
    return waited;
  };
  ReconnectInternet(t.state, t.platform);
  const double kPauses[] = {1, 2, 4, 8, 16, 30, 30, 30};
  for (double pause : kPauses) {
    SCOPED_TRACE(pause);
    NetLineRead(t.state, t.platform, "NO CONNECT: Connection refused");
    EXPECT_EQ(t.state.transmit.netLink, NetLink::kDown);
    const double waited = pauseUntilDial();
    EXPECT_LE(waited, pause + 0.5);
    EXPECT_GE(waited, pause * 0.9 - 0.5);
  }
  // Dialled and logged in by hand in the terminal: an own line waits for the answer.
  t.state.net.redialDue = false;
  t.state.net.loginPending = false;
  NetLineRead(t.state, t.platform, "CONNECTED to 127.0.0.1");
  t.serial.ClearSent(2);
  std::string payload = ">Back";
  SendPkt(t.state, t.platform, 0, payload);
  EXPECT_EQ(t.serial.Sent(2), "");
  NetLineRead(t.state, t.platform, "# logresp K1ABC verified, server T2TEST");
  EXPECT_EQ(t.serial.Sent(2), "K1ABC>APRS,TCPIP*:>Back\r");
  EXPECT_EQ(t.state.transmit.netLink, NetLink::kVerified);
  NetLineRead(t.state, t.platform, "DISCONNECTED");
  EXPECT_LE(pauseUntilDial(), 1.5);
}

// The watchdog on a link still thought open hangs up first; the connect
// string follows as a redial.
TEST(ReconnectInternet, HangsUpAnOpenLinkBeforeCallingAgain) {
  NetStation t("K1ABC");
  t.state.settings.savedPaths[3] = "TELNET 127.0.0.1 14580";
  t.state.transmit.netLink = NetLink::kVerified;
  ReconnectInternet(t.state, t.platform);
  EXPECT_EQ(t.serial.Sent(2), "+++");
  EXPECT_EQ(t.state.transmit.netLink, NetLink::kDown);
  NetLineRead(t.state, t.platform, "NO CARRIER");  // the device confirms it
  t.serial.ClearSent(2);
  t.clock.Advance(5.5);
  NetLinkPass(t.state, t.platform);
  EXPECT_EQ(t.serial.Sent(2), Row64("TELNET 127.0.0.1 14580") + "\r");
}

TEST(NetCredentials, KeptInAnOwnerOnlyFileAndNeverDumped) {
  NetStation t;
  t.state.net.passCode = "31415";
  t.state.net.serverFilter = "r/39.0/-77.0/100";
  ASSERT_EQ(SaveNetCredentials(t.state, t.platform), 0);
  struct stat info {};
  ASSERT_EQ(stat(t.HostPath(kNetLoginFile).c_str(), &info), 0);
  // The mask removes the file type bits that st_mode also holds, leaving the permissions: read and
  // write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A new State starts without these values, so what it holds after loading must have come from
  // the file.
  State fresh;
  LoadNetCredentials(fresh, t.platform);
  EXPECT_EQ(fresh.net.passCode, "31415");
  EXPECT_EQ(fresh.net.serverFilter, "r/39.0/-77.0/100");
  EXPECT_EQ(DumpState(t.state).find("31415"), std::string::npos);
  // The configuration file does not carry it either.
  for (const std::string& line : WriteConfig(t.state)) EXPECT_EQ(line.find("31415"), line.npos);
}

TEST(NetCredentials, DamagedFileValuesAreRefused) {
  NetStation t;
  // The two lines are treated differently. The code contains blanks and is refused whole, while
  // the filter is kept once the control character and the trailing blanks are gone.
  t.files.WriteLines(kNetLoginFile, {"pass 12 filter b/X", "filter \x01r/1/2/3  "},
                     Files::Write::kReplacePrivate);
  State fresh;
  LoadNetCredentials(fresh, t.platform);
  EXPECT_EQ(fresh.net.passCode, "");  // a blank would smuggle words into the login line
  EXPECT_EQ(fresh.net.serverFilter, "r/1/2/3");
  const struct {
    const char* code;
    // Five digits pass and six do not. A minus sign is accepted for -1 but not for -2, and an
    // empty code, a letter or a blank inside is refused.
    bool ok;
  } kCodes[] = {{"12345", true}, {"-1", true},   {"0", true},    {"123456", false},
                {"", false},     {"12a", false}, {"1 2", false}, {"-2", false}};
  for (const auto& c : kCodes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ValidPassCode(c.code), c.ok);
  }
}

TEST(MaskPassCode, HidesOnlyTheCodeAfterPass) {
  EXPECT_EQ(MaskPassCode("user K1 pass 123 vers x pass 123", "123"),
            "user K1 pass *** vers x pass ***");
  // Nothing is masked here: 123 does not stand behind "pass", and the 12 that does is not the
  // whole code.
  EXPECT_EQ(MaskPassCode("123 pass 12", "123"), "123 pass 12");
  // An empty code must leave the text alone, although an empty search text would match at any
  // position.
  EXPECT_EQ(MaskPassCode("pass 1", ""), "pass 1");
}

}  // namespace
}  // namespace kivo
