/*
 * The set-up talk with the TNC is checked here, from opening the port to the last command. InitTnc
 * sends Ctrl-C characters, then the lines of the init file if asked, then UNPROTO, MYCALL, the
 * band commands and finally "conv", with TncPause spacing them out. PortSetup opens the ports,
 * runs that sequence and starts the beacon schedules. The order matters because commands are only
 * understood before "conv" returns the TNC to converse mode. Most cases use the fixture's
 * simulated port; the last one uses a real SerialDriver to see how a failed open is reported.
 */
#include "transmit/tnc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/port_map.h"
#include "platform/serial_driver.h"
#include "tx_fixture.h"

namespace kivo {
namespace {

// The command lines the TNC got, the Ctrl-C characters before the first left off.
std::vector<std::string> Commands(const test::TimedSerial& serial) {
  std::vector<std::string> out = serial.Texts(1);
  if (!out.empty()) {
    // The Ctrl-C characters go out without a carriage return, so they end up in front of the first
    // command. If there is nothing else in that line, it becomes empty.
    const std::size_t first = out[0].find_first_not_of('\x03');
    out[0] = first == std::string::npos ? "" : out[0].substr(first);
  }
  return out;
}

void WriteInitFile(test::TxStation& s, int type, const std::vector<std::string>& lines) {
  // ASSERT_EQ leaves only this helper when it fails, not the test that called it. The file name
  // depends on the TNC type, so the type must match settings.tncType or InitTnc reads another
  // file.
  ASSERT_EQ(s.t.files.WriteLines(InitFileName(type), lines, Files::Write::kReplace), 0);
}

TEST(InitTnc, CommentOnlyFileStillSendsTheFixedSequence) {
  test::TxStation s;
  // Lines that begin with "*" are comments and are not sent.
  WriteInitFile(s, 0, {"* nothing but a comment"});
  const double start = s.Now();
  InitTnc(s.st, s.p, true);
  ASSERT_FALSE(s.serial.writes.empty());
  EXPECT_EQ(s.serial.writes[0].bytes, "\x03\x03\x03");
  EXPECT_EQ(Commands(s.serial), (std::vector<std::string>{"UN KIVK01 VIA RELAY,WIDE",
                                                          "MYCALL N0CALL", "MYA RELAY", "conv"}));
  const auto lines = s.serial.Lines(1);
  // 2.2 s after the Ctrl-C characters, 0.2 s after each command at 4800 baud.
  EXPECT_NEAR(lines[0].at - start, 2.2, 0.12);
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NEAR(lines[i].at - lines[i - 1].at, 0.2, 0.12);
  // The command is kept without its path, so that ChangePath can put a new path behind it.
  EXPECT_EQ(s.st.transmit.unprotoCmd, "UN KIVK01");
}

TEST(InitTnc, FileLinesGoFirstEmptyLinesToo) {
  test::TxStation s;
  s.st.settings.tncType = 3;
  // The empty line has to go out as a bare carriage return, between its neighbours, and must not
  // be skipped.
  WriteInitFile(s, 3, {"* Kantronics", "ECHO OFF", "", "MONITOR ON"});
  InitTnc(s.st, s.p, true);
  const std::vector<std::string> got = Commands(s.serial);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0], "ECHO OFF");
  EXPECT_EQ(got[1], "");
  EXPECT_EQ(got[2], "MONITOR ON");
  EXPECT_EQ(got[3], "UN KIVK01 VIA RELAY,WIDE");
  // Without full the file is left out.
  test::TxStation again;
  again.st.settings.tncType = 3;
  InitTnc(again.st, again.p, false);
  EXPECT_EQ(Commands(again.serial)[0], "UN KIVK01 VIA RELAY,WIDE");
}

TEST(InitTnc, ShippedFilesHoldCommandsForEveryFamily) {
  for (int type : {0, -1, 3, 9}) {
    SCOPED_TRACE(type);
    test::TxStation s;
    s.st.settings.tncType = type;
    // No init file is written in this case, so InitTnc reads those that the fixture supplies.
    InitTnc(s.st, s.p, true);
    const std::vector<std::string> got = Commands(s.serial);
    // The fixed sequence is only four lines for type 0, so more than eight shows that the file's
    // lines were sent too.
    ASSERT_GT(got.size(), 8u);
    EXPECT_EQ(got[0], "ECHO OFF");
    // substr gives an empty string for an empty line, so blank commands pass this check.
    for (const std::string& line : got) EXPECT_NE(line.substr(0, 1), "*");
  }
}

// Two rules show in the rows. Gaps of 0.05 s or less are stretched: 0.02 at 4800 baud becomes
// 0.08, and 0.05 becomes 0.2 at 4800, 0.4 at 2400 and 0.8 at 1200. From 0.1 s up the wait is
// simply doubled, at 1200 baud as well. Note that "300" gets the short gap of the fast rates.
TEST(TncPause, GapsPerBaud) {
  const struct {
    const char* baud;
    double seconds;
    double waits;
  } kCases[] = {
      {"4800", 0.05, 0.2}, {"9600", 0.05, 0.2}, {"300", 0.05, 0.2}, {"2400", 0.05, 0.4},
      {"1200", 0.05, 0.8}, {"110", 0.05, 0.8},  {"4800", 1.1, 2.2}, {"4800", 0.02, 0.08},
      {"1200", 0.1, 0.2},  {"4800", 2, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.baud) + " " + std::to_string(c.seconds));
    EXPECT_NEAR(TncPauseSeconds(c.baud, c.seconds), c.waits, 1e-9);
    test::TxStation s;
    s.st.settings.tncBaud = c.baud;
    const double start = s.t.clock.Elapsed();
    TncPause(s.st, s.p, c.seconds);
    // The computed wait is checked against the clock as well, so TncPause must really spend the
    // time that TncPauseSeconds names.
    EXPECT_NEAR(s.t.clock.Elapsed() - start, c.waits, 0.06);
    EXPECT_EQ(s.serial.Texts(1).size(), c.seconds == 0.05 ? 1u : 0u);  // 0.05 ends a command
  }
}

TEST(InitTnc, DestinationRules) {
  const struct {
    const char* name;
    int special;
    const char* altNet;
    int grid;
    const char* want;
  } kCases[] = {
      {"default", 0, "", 0, "UN KIVK01"},
      {"special", -1, "", 0, "UN SPCL"},
      {"altNet beats special", -1, "ALTNET", 0, "UN ALTNET"},
      {"grid beats both", -1, "ALTNET", -1, "UN FN39xb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TxStation s;
    s.st.settings.specialMode = c.special;
    s.st.settings.altNetDest = c.altNet;
    s.st.settings.gridFromDest = c.grid;
    // The result never includes the path. InitTnc adds digiPath when it sends the command, which
    // makes "UN KIVK01 VIA RELAY,WIDE" out of "UN KIVK01".
    EXPECT_EQ(BuildUnprotoCmd(s.st), c.want);
  }
}

TEST(InitTnc, BandAndDualPortCommands) {
  using V = std::vector<std::string>;
  // A single-port AEA type gets HBAUD and VHF on or off; dual-port types get a port prefix command
  // in their place. HF then adds MAX 1 and AX25 off. The alias comes last: RELAY on VHF, ECHO on
  // HF, and both when there are two ports. Whole lists are compared, so order counts too.
  const struct {
    const char* name;
    int hf, tncType, dual;
    V want;
  } kCases[] = {
      {"VHF TAPR", 0, 0, 0, V{"MYA RELAY"}},
      {"VHF AEA", 0, -1, 0, V{"HBAUD 1200", "VHF on", "MYA RELAY"}},
      {"HF AEA", -1, -1, 0, V{"HBAUD 300", "VHF off", "MAX 1", "AX25 off", "MYA ECHO"}},
      {"HF TAPR", -1, 0, 0, V{"MAX 1", "AX25 off", "MYA ECHO"}},
      {"HF dual KAM", -1, 3, 1, V{"~a", "MAX 1", "AX25 off", "MYA ECHO/RELAY"}},
      {"HF PK-900", -1, -1, 2, V{"|0", "MAX 1", "AX25 off", "MYA ECHO/RELAY"}},
      {"VHF dual KAM", 0, 3, 1, V{"|A", "MYA ECHO/RELAY"}},
      {"VHF PK-900", 0, -1, 2, V{"|A", "MYA ECHO/RELAY"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.hfBand = c.hf;
    s.tncType = c.tncType;
    s.dualPortType = c.dual;
    EXPECT_EQ(BandCommands(s), c.want);
  }
  // In the full sequence they follow MYCALL and come before "conv".
  test::TxStation s;
  s.st.settings.hfBand = -1;
  s.st.settings.tncType = -1;
  InitTnc(s.st, s.p, false);
  EXPECT_EQ(Commands(s.serial), (V{"UN KIVK01 VIA RELAY,WIDE", "MYCALL N0CALL", "HBAUD 300",
                                   "VHF off", "MAX 1", "AX25 off", "MYA ECHO", "conv"}));
}

TEST(PortSetup, OpensThePortsByNameAndStartsTheSchedules) {
  test::TxStation s;
  // The fixture starts with both ports open. They are closed so that the names and speed read
  // below can only come from PortSetup.
  s.p.serial.Close(1);
  s.p.serial.Close(2);
  s.st.settings.tncPortName = "COM4:";
  s.st.settings.tncBaud = "9600";
  s.st.settings.telnetPortName = "COM3:";
  const double start = s.Now();
  PortSetup(s.st, s.p);
  EXPECT_EQ(s.t.serial.portName(1), "COM4:");  // the port map says what COM4: is
  EXPECT_EQ(s.t.serial.baud(1), 9600);
  EXPECT_EQ(s.t.serial.portName(2), "COM3:");
  EXPECT_EQ(s.st.transmit.uartMcr, 748);
  // Both times count from the moment PortSetup began. The commands to the TNC take longer than 2
  // s, so the schedules must be set from the time before those waits.
  EXPECT_DOUBLE_EQ(s.st.transmit.positDue, start + 2);
  EXPECT_DOUBLE_EQ(s.st.transmit.statusDue, start + 8);
  EXPECT_EQ(Commands(s.serial).back(), "conv");
  EXPECT_TRUE(s.serial.Texts(2).empty());  // nothing is said to the internet port here
}

TEST(PortSetup, WithoutTncNothingIsSent) {
  test::TxStation s;
  s.st.settings.tncPresent = 0;
  s.st.settings.telnetPresent = 0;
  // These bytes are the witness: had FlushTnc read the port, none would be left waiting.
  s.t.serial.Feed(1, "N0CALL>APRS:junk\r");
  PortSetup(s.st, s.p);
  FlushTnc(s.st, s.p);
  EXPECT_TRUE(s.serial.writes.empty());
  EXPECT_GT(s.p.serial.Waiting(1), 0);  // FlushTnc did nothing
}

TEST(FlushTnc, DiscardsWhatWaits) {
  test::TxStation s;
  s.t.serial.Feed(1, "cmd:UN \rUNPROTO KIVK01 VIA RELAY,WIDE\r");
  const double start = s.t.clock.Elapsed();
  FlushTnc(s.st, s.p);
  EXPECT_EQ(s.p.serial.Waiting(1), 0);
  // 0.08 s is what TncPauseSeconds gives for a pause of 0.02 at 4800 baud.
  EXPECT_NEAR(s.t.clock.Elapsed() - start, 0.08, 0.06);
}

TEST(HspSwitch, DtrHandsTheLineToTheGpsAndBack) {
  test::TxStation s;
  // DTR low gives the shared line to the GPS, and DTR high gives it back to the TNC. RTS stays
  // high both ways.
  HspSwitch(s.st, s.p, true);
  EXPECT_FALSE(s.t.serial.dtr(1));
  EXPECT_TRUE(s.t.serial.rts(1));
  // Half a GPS sentence is left in the buffer. It has to be thrown away on the way back, or it
  // would run into the TNC's next line.
  s.t.serial.Feed(1, "$GPRMC,partial");
  const double start = s.t.clock.Elapsed();
  HspSwitch(s.st, s.p, false);
  EXPECT_TRUE(s.t.serial.dtr(1));
  EXPECT_TRUE(s.t.serial.rts(1));
  EXPECT_EQ(s.p.serial.Waiting(1), 0);
  EXPECT_NEAR(s.t.clock.Elapsed() - start, 0.2, 0.06);
}

}  // namespace

namespace {

// The first and last columns of row 1 that carry ink of a colour; -1 when none.
std::pair<int, int> InkColumns(const gfx::Screen& screen, int colour) {
  int first = -1, last = -1;
  for (int y = 0; y < screen.cellHeight(); ++y) {
    for (int x = 0; x < 640; ++x) {
      if (screen.Point(x, y) != colour) continue;
      // Pixels are scanned row by row, so a later row can still hold ink further left; first is
      // therefore lowered whenever that happens.
      if (first < 0 || x / 8 < first) first = x / 8;
      last = std::max(last, x / 8);
    }
  }
  return {first, last};
}

}  // namespace

TEST(PortSetup, APortThatWillNotOpenIsNamedWithItsDeviceAndReason) {
  const struct {
    const char* map;
    // Only the stable part of each reason is compared: the device or the host and port, and the
    // system's own words for a missing file.
    const char* reason;
  } kCases[] = {
      {"COM1: /dev/no-such-kivo-device\n", "/dev/no-such-kivo-device: No such file"},
      {"COM1: TCP 127.0.0.1 1\n", "127.0.0.1:1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.map);
    test::TxStation s;
    // The port map must be in place before PortSetup opens COM1:, since it says which device that
    // name stands for.
    std::ofstream(s.t.home() + "/SYSTEM/PORTS.SYS", std::ios::binary) << c.map;
    SerialDriver driver(MakePortOpener(s.t.files, s.t.clock, 2));
    driver.SetNotice(nullptr);
    // Only the serial driver is replaced. Screen, clock and files are still the fixture's, so what
    // PortSetup draws can be read from s.t.screen.
    Platform p{s.t.screen, s.t.display, s.t.keys,    s.t.mouse, driver,  s.t.speaker,
               s.t.clock,  s.t.files,   s.t.printer, s.t.shell, s.t.host};
    s.st.settings.tncPortName = "COM1:";
    // With the internet port off, the TNC port is the only one tried, and WhyNotOpen can't hold
    // the reason of another.
    s.st.settings.telnetPresent = 0;
    // The ink found afterwards must come from PortSetup alone.
    s.t.screen.Clear();
    PortSetup(s.st, p);
    EXPECT_FALSE(driver.IsOpen(1));
    EXPECT_NE(driver.WhyNotOpen().find(c.reason), std::string::npos) << driver.WhyNotOpen();
    // The whole line "COM1 /dev/no-such-kivo-device: no such file or directory"
    // stands from the left edge, not a file name squeezed into the corner.
    const auto [first, last] = InkColumns(s.t.screen, 15);
    // The message may start in column 0 or 1, and ink beyond column 20 shows that the text runs on
    // across the row.
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 1);
    EXPECT_GT(last, 20);
  }
}
}  // namespace kivo
