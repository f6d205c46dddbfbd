#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/errors.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/memory_serial.h"
#include "platform/home.h"
#include "platform/port_map.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/tcp.h"
#include "platform/serial_driver.h"
#include "support/test_station.h"

namespace kivo {
namespace {

using Clock = std::chrono::steady_clock;

// Polls a channel (real time, bounded) until its input holds `want`.
std::string ReadUntil(Serial& serial, int channel, const std::string& want, double seconds = 5) {
  // At the time limit the text so far is returned, so the caller's comparison fails and shows it.
  // The result may run on past `want`, as each Read takes what is there.
  std::string got;
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (got.find(want) == std::string::npos && Clock::now() < end) {
    got += serial.Read(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

// Reads from a descriptor (real time, bounded) until it holds `want`.
std::string ReadFdUntil(int fd, const std::string& want, double seconds = 5) {
  std::string got;
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (got.find(want) == std::string::npos && Clock::now() < end) {
    // Waits at most 10 ms a round, so the time limit is looked at even when nothing arrives.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) {
      char buf[4096];
      const ssize_t n = read(fd, buf, sizeof buf);
      // The far end has closed or failed; more waiting would bring nothing.
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  return got;
}

// A file that cannot be opened reads as empty text.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A station home with a port map, and the driver the program would build on it.
struct MappedPorts {
  explicit MappedPorts(const std::string& map) : files(Home(dir, map)) {}
  static std::string Home(const test::TempDir& d, const std::string& map) {
    std::string why;
    // Has to come first, as it makes the SYSTEM directory the map is written to. The map then
    // replaces any PORTS.SYS already there, and the stream is closed at the end of its statement,
    // before the driver can read it.
    PrepareHome(d.path(), "", why);
    std::ofstream(d.path() + "/SYSTEM/PORTS.SYS", std::ios::binary) << map;
    return d.path();
  }
  // The order of these members matters, since they are built from top to bottom: files needs dir
  // with the map in place, and serial is built on files and clock. They are destroyed the other
  // way round, the driver first.
  test::TempDir dir;
  PosixFiles files;
  FakeClock clock;
  SerialDriver serial{MakePortOpener(files, clock, 2), &clock};
};

// A loopback server on a free port.
struct Server {
  Server() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port in the address stays 0, which lets the kernel pick a free one; getsockname then
    // tells which.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = std::to_string(ntohs(a.sin_port));
    // From here on the kernel completes connections by itself. A test can therefore open a port
    // first and call Accept afterwards in the same thread.
    listen(fd, 4);
  }
  ~Server() {
    if (peer >= 0) close(peer);
    close(fd);
  }
  bool Accept(double seconds = 5) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    // Replaces peer without closing it, so Hangup belongs before a second Accept.
    peer = accept(fd, nullptr, nullptr);
    return peer >= 0;
  }
  void Send(const std::string& s) { ASSERT_EQ(write(peer, s.data(), s.size()), ssize_t(s.size())); }
  void Hangup() {
    close(peer);
    // Marks the descriptor as gone, so the destructor does not close the same number twice.
    peer = -1;
  }
  int fd = -1;
  int peer = -1;
  std::string port;
};

// A port number nobody listens on.
std::string ClosedPort() {
  // The server is closed on return, so a connection to its port is refused at once and does not
  // have to time out.
  Server s;
  return s.port;
}

// A serial line without hardware: the program opens the slave by its path, and the test plays the
// device at the master end. The slave is also kept open here, because on Linux reads from the
// master fail once no one holds the other end.
struct Pty {
  Pty() {
    char name[256];
    EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
    termios t{};
    tcgetattr(master, &t);
    // Raw mode from the start, so the terminal neither echoes the test's bytes back nor turns a
    // carriage return into a line feed.
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  void Send(const std::string& s) {
    ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int master = -1, slave = -1;
  std::string path;
};

TEST(SerialDevice, PseudoTerminalCarriesBytesBothWays) {
  Pty pty;
  MappedPorts ports("COM3: " + pty.path + "\n");
  // The channel and the COM number are independent: here COM3 is opened on channel 1.
  ASSERT_EQ(ports.serial.Open(1, "COM3:", 9600), 0) << ports.serial.lastWhyNot();
  pty.Send("N0CALL>APRS:>hello\r");
  const std::string got = ReadUntil(ports.serial, 1, "\r");
  EXPECT_EQ(got, "N0CALL>APRS:>hello\r");
  EXPECT_EQ(ports.serial.Waiting(1), 0);

  pty.Send("abc");
  // Bytes cross the terminal in their own time, so the count is polled for about a second before
  // it is judged.
  for (int i = 0; i < 500 && ports.serial.Waiting(1) < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(ports.serial.Waiting(1), 3);
  // The second argument is the most to take; the third byte has to stay for later.
  EXPECT_EQ(ports.serial.Read(1, 2), "ab");
  EXPECT_EQ(ports.serial.Waiting(1), 1);

  ASSERT_EQ(ports.serial.Write(1, std::string("\x03MYCALL N0CALL\r", 15)), 0);
  EXPECT_EQ(ReadFdUntil(pty.master, "\r"), std::string("\x03MYCALL N0CALL\r", 15));
  // A pseudo-terminal has no modem lines: switching them is harmless.
  EXPECT_EQ(ports.serial.SetModemLines(1, true, true), 0);
  EXPECT_EQ(ports.serial.TakeError(1), 0);
}

TEST(SerialDevice, InputIsKeptWhileTheStationIsBehind) {
  Pty pty;
  MappedPorts ports("COM1: " + pty.path + "\n");
  ASSERT_EQ(ports.serial.Open(1, "COM1:", 9600), 0) << ports.serial.lastWhyNot();
  // Far more than the driver keeps: the rest must wait in the kernel, not go.
  std::string sent;
  for (int i = 0; sent.size() < 3 * Serial::kInputKeep; ++i) sent += "L" + std::to_string(i) + "\r";
  std::thread writer([&] {
    for (size_t at = 0; at < sent.size();) {
      const ssize_t n =
          write(pty.master, sent.data() + at, std::min<size_t>(4096, sent.size() - at));
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
  });
  int most = 0;
  for (int i = 0; i < 1000 && most < Serial::kInputKeep; ++i) {
    most = std::max(most, ports.serial.Waiting(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(most, Serial::kInputKeep);
  // At most one read of the device past what the driver keeps.
  EXPECT_LE(ports.serial.Waiting(1), Serial::kInputKeep + static_cast<int>(StreamFd::kReadMost));
  std::string got;
  for (int i = 0; i < 2000 && got.size() < sent.size(); ++i) {
    got += ports.serial.Read(1, 1 << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  writer.join();
  EXPECT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
  EXPECT_EQ(ports.serial.TakeError(1), 0);
  EXPECT_EQ(ports.serial.droppedBytes(1), 0);
}

TEST(SerialDevice, ModemLinesGoThroughTheStandardIoctls) {
  Pty pty;
  std::vector<std::pair<unsigned long, int>> calls;
  std::unique_ptr<SerialBackend> port;
  std::string why;
  ASSERT_EQ(OpenDevicePort(pty.path, 4800, port, why,
                           [&](int, unsigned long request, int* bits) {
                             // Takes the place of the real ioctl and notes the request with the
                             // value of its bits, as the pointer may not outlive the call.
                             calls.emplace_back(request, *bits);
                             return 0;
                           }),
            0)
      << why;
  ASSERT_EQ(port->SetModemLines(true, true), 0);
  ASSERT_EQ(port->SetModemLines(false, true), 0);
  // Lines to switch on go together in one set call, lines to switch off in one clear call, and an
  // empty group makes no call. So (true, true) gives one entry and (false, true) gives two.
  const std::vector<std::pair<unsigned long, int>> want = {
      {TIOCMBIS, TIOCM_DTR | TIOCM_RTS}, {TIOCMBIS, TIOCM_RTS}, {TIOCMBIC, TIOCM_DTR}};
  EXPECT_EQ(calls, want);
  termios t{};
  // The settings belong to the terminal and not to a descriptor, so what the port set through its
  // own can be read through the slave held here.
  ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B4800);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
}

TEST(PortMap, BadEntriesGiveOneClearReasonAndACode) {
  // One faulty entry for each kind of failure. ClosedPort gives a refusal, which is quick, so the
  // TCP row fits the limit of 3 s below.
  MappedPorts ports(
      "# test map\n"
      "COM1: BOGUS thing\n"
      "COM2: /dev/no-such-kivo-device\n"
      "COM3: TCP 127.0.0.1 " +
      ClosedPort() +
      "\n"
      "COM4: REPLAY LOGS\\NOSUCH.TXT\n"
      "COM5:\n");
  std::vector<std::string> notices;
  ports.serial.SetNotice([&](const std::string& s) { notices.push_back(s); });
  const struct {
    int channel;
    const char* port;
    int code;
    const char* reason;
  } kCases[] = {
      {1, "COM1:", err::kDeviceUnavailable, "unknown port-map entry \"BOGUS thing\""},
      {2, "COM2:", err::kDeviceUnavailable, "cannot open /dev/no-such-kivo-device"},
      {1, "COM3:", err::kDeviceUnavailable, "cannot connect to 127.0.0.1"},
      {2, "COM4:", err::kFileNotFound, "cannot read the replay file"},
      {1, "COM9:", err::kDeviceUnavailable, "COM9: has no device in the port map"},
      {2, "COM5:", err::kDeviceUnavailable, "COM5: has no device in the port map"},
      {3, "COM1:", err::kBadFileNumber, ""},
  };
  // The rows use channels 1 and 2 in turn after failed opens, so a new Open must take over a
  // channel that is still waiting to be tried again. Channel 3 does not exist: it gets a code but
  // no notice.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.port);
    notices.clear();
    const auto start = Clock::now();
    EXPECT_EQ(ports.serial.Open(c.channel, c.port, 9600), c.code);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(ports.serial.IsOpen(c.channel));
    EXPECT_NE(ports.serial.lastWhyNot().find(c.reason), std::string::npos)
        << ports.serial.lastWhyNot();
    if (c.channel <= 2) {
      EXPECT_EQ(notices.size(), 1u);
    }
    // A port that would not open is tried again: what is written meanwhile
    // is counted as not sent, not a fault the station must stop for.
    EXPECT_EQ(ports.serial.Write(c.channel, "x"), c.channel <= 2 ? 0 : err::kBadFileNumber);
  }
}

TEST(PortMap, UnlistedFirstPortsAreTheDemoTncAndTheAccessDevice) {
  // A map with only a comment, so neither port is listed and both built-in devices come into play.
  // The second Open also shows that a name may be in small letters and without its colon.
  MappedPorts ports("; nothing mapped\n");
  ASSERT_EQ(ports.serial.Open(1, "COM1:", 9600), 0);
  EXPECT_NE(ReadUntil(ports.serial, 1, "cmd:", 1).find("cmd:"), std::string::npos);
  ASSERT_EQ(ports.serial.Write(1, "CONV\r"), 0);
  ASSERT_EQ(ports.serial.Write(1, "!4903.50N/07201.75W-\r"), 0);
  ASSERT_EQ(ports.serial.Open(2, "com2", 9600), 0);
  ASSERT_EQ(ports.serial.Write(2, "ATZ\r"), 0);
  EXPECT_NE(ReadUntil(ports.serial, 2, "OK", 1).find("OK"), std::string::npos);

  MappedPorts blank("COM2:\n");  // listed but empty: no silent fallback
  EXPECT_EQ(blank.serial.Open(2, "COM2:", 9600), err::kDeviceUnavailable);
}

TEST(PortMap, APortLineWithNoDeviceIsRefusedNamingTheLine) {
  const struct {
    const char* map;
    const char* port;
    const char* why;
  } kCases[] = {
      {"PRN", "PRN", "PRN: has no device in the port map SYSTEM\\PORTS.SYS (line 1)"},
      {"PRN:", "PRN", "PRN: has no device in the port map SYSTEM\\PORTS.SYS (line 1)"},
      {"# printer\r\nprn:  ; none yet\r\n", "PRN",
       "PRN: has no device in the port map "
       "SYSTEM\\PORTS.SYS (line 2)"},
      {"COM1: SIM\nCOM3\n", "COM3:",
       "COM3: has no device in the port map SYSTEM\\PORTS.SYS "
       "(line 2)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.map);
    MappedPorts ports(c.map);
    PortMap map;
    ASSERT_EQ(map.Load(ports.files), 0);
    EXPECT_EQ(map.NoDevice(c.port), c.why);
    std::string why;
    // Looks at the printer line alone, so a COM port without a device leaves the reason empty here
    // and is refused only when it is opened. A Printer comes back even when there is no device,
    // and reports the error when something is printed.
    const std::unique_ptr<Printer> printer = MakePrinter(ports.files, map, why);
    if (std::string_view(c.port) == "PRN") {
      EXPECT_EQ(why, c.why);
      EXPECT_EQ(printer->PrintLine("hello"), err::kDeviceUnavailable);
    } else {
      EXPECT_EQ(why, "");
      EXPECT_EQ(ports.serial.Open(2, c.port, 9600), err::kDeviceUnavailable);
      EXPECT_EQ(ports.serial.lastWhyNot(), c.why);
    }
  }
}

TEST(TcpPort, CarriesBytesBothWaysWithALoopbackServer) {
  Server server;
  MappedPorts ports("COM4: TCP 127.0.0.1 " + server.port + "\n");
  ASSERT_EQ(ports.serial.Open(2, "COM4:", 9600), 0) << ports.serial.lastWhyNot();
  ASSERT_TRUE(server.Accept());
  server.Send("# aprsc 2.1\r\n");
  EXPECT_EQ(ReadUntil(ports.serial, 2, "\n"), "# aprsc 2.1\r\n");
  ASSERT_EQ(ports.serial.Write(2, "user N0CALL pass -1\r"), 0);
  EXPECT_EQ(ReadFdUntil(server.peer, "\r"), "user N0CALL pass -1\r");
  server.Hangup();
  PortNews news;
  // The end of a connection is found only when the driver looks at the socket, which the Waiting
  // call makes it do; the loop allows about a second.
  for (int i = 0; i < 500 && !ports.serial.TakeNews(news); ++i) {
    ports.serial.Waiting(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(news.channel, 2);
  EXPECT_EQ(news.text,
            "COM4 TCP 127.0.0.1:" + server.port + ": closed by the far end; opening it again");
  EXPECT_FALSE(ports.serial.IsOpen(2));
  // Sent once or not at all: never queued to go again later.
  EXPECT_EQ(ports.serial.Write(2, "more\r"), 0);
  // The first new try is due 1 s after the loss, by the FakeClock, so the test does not have to
  // wait for it.
  ports.clock.Advance(1.1);
  ports.serial.Waiting(2);
  ASSERT_TRUE(ports.serial.IsOpen(2));
  // The server went on listening after the hang-up, so the new try reaches the same port.
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(ports.serial.TakeNews(news));
  // The 5 bytes are "more" and its carriage return, written while the line was away.
  EXPECT_EQ(news.text, "COM4 is open again; 5 bytes the station wrote were not sent");
  EXPECT_TRUE(news.reopened);
  ASSERT_EQ(ports.serial.Write(2, "again\r"), 0);
  EXPECT_EQ(ReadFdUntil(server.peer, "\r"), "again\r");
}

TEST(TcpPort, AnUnreachableAddressFailsWithinTheTimeOut) {
  std::unique_ptr<SerialBackend> port;
  std::string why;
  const auto start = Clock::now();
  // A TEST-NET address: nothing answers, or the network says unreachable.
  const int rc = OpenTcpPort("192.0.2.1", "14580", 0.3, port, why);
  // Which code comes depends on the network of the machine: silence ends in the time-out, a router
  // may answer sooner. Both must leave a reason and no port.
  EXPECT_TRUE(rc == err::kDeviceTimeout || rc == err::kDeviceUnavailable) << rc;
  EXPECT_FALSE(why.empty());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(port, nullptr);
}

TEST(NetDevice, DialsRelaysAndReportsTheHangUp) {
  // Three ways to write the same call. The modem form joins host and port with a colon, the others
  // with a space.
  const struct {
    const char* name;
    std::string dial;
  } kCases[] = {
      {"telnet", "telnet 127.0.0.1 "},
      {"connect", "connect 127.0.0.1 "},
      {"modem", "ATDT 127.0.0.1:"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Server server;
    MappedPorts ports("COM2: NET\n");
    ASSERT_EQ(ports.serial.Open(2, "COM2:", 9600), 0);
    ASSERT_EQ(ports.serial.Write(2, c.dial + server.port + "\r"), 0);
    ASSERT_TRUE(server.Accept());
    // Waiting for the full line also takes it out of the input, so the next read starts with the
    // server's own greeting.
    EXPECT_NE(
        ReadUntil(ports.serial, 2, "CONNECTED to 127.0.0.1\r\n").find("CONNECTED to 127.0.0.1\r\n"),
        std::string::npos);
    server.Send("# javAPRSSrvr\r\n");
    EXPECT_EQ(ReadUntil(ports.serial, 2, "\n"), "# javAPRSSrvr\r\n");
    ASSERT_EQ(ports.serial.Write(2, "user N0CALL pass -1\r"), 0);
    EXPECT_EQ(ReadFdUntil(server.peer, "\r"), "user N0CALL pass -1\r");
    server.Hangup();
    EXPECT_NE(ReadUntil(ports.serial, 2, "DISCONNECTED").find("DISCONNECTED"), std::string::npos);
    // Back in command mode: a new dial is understood.
    ASSERT_EQ(ports.serial.Write(2, "AT\r"), 0);
    EXPECT_NE(ReadUntil(ports.serial, 2, "OK").find("OK"), std::string::npos);
  }
}

TEST(NetDevice, ARefusedDialSaysSoAndStaysInCommandMode) {
  MappedPorts ports("COM2: NET\n");
  ASSERT_EQ(ports.serial.Open(2, "COM2:", 9600), 0);
  // The write succeeds although the call fails: as with a modem, the outcome comes back as text on
  // the line.
  ASSERT_EQ(ports.serial.Write(2, "telnet 127.0.0.1 " + ClosedPort() + "\r"), 0);
  EXPECT_NE(ReadUntil(ports.serial, 2, "NO CONNECT").find("NO CONNECT"), std::string::npos);
  ASSERT_EQ(ports.serial.Write(2, "hello there\r"), 0);
  EXPECT_NE(ReadUntil(ports.serial, 2, "telnet HOST PORT").find("telnet HOST PORT"),
            std::string::npos);
}

TEST(NetDevice, ADialNobodyAnswersGivesUpWithoutHangingTheStation) {
  // Used without a driver, so the loop below has to call Pump itself; nothing would move forward
  // otherwise.
  std::unique_ptr<SerialBackend> net = OpenNetDevice(0.3);
  const auto start = Clock::now();
  ASSERT_EQ(net->Write("ATDT 192.0.2.1:14580\r"), 0);               // TEST-NET: nothing answers
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));  // dialling does not block
  std::string got;
  while (got.find("NO CONNECT") == std::string::npos &&
         Clock::now() - start < std::chrono::seconds(3)) {
    net->Pump(got);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(got.find("NO CONNECT"), std::string::npos) << got;
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(NetDevice, TelnetNegotiationIsRefusedAndKeptOutOfTheText) {
  Server server;
  MappedPorts ports("COM2: NET\n");
  ASSERT_EQ(ports.serial.Open(2, "COM2:", 9600), 0);
  ASSERT_EQ(ports.serial.Write(2, "telnet 127.0.0.1 " + server.port + "\r"), 0);
  ASSERT_TRUE(server.Accept());
  ReadUntil(ports.serial, 2, "CONNECTED");
  // In Telnet, 0xff starts a command, 0xfd is DO and 0xfb is WILL. Both commands, three bytes
  // each, stand inside the text to show that they are cut out without harm to the letters around
  // them.
  server.Send(std::string("\xff\xfd\x18login:\xff\xfb\x01 ok\r\n", 17));
  EXPECT_EQ(ReadUntil(ports.serial, 2, "\n"), "login: ok\r\n");
  // A DO is answered with WONT (0xfc) and a WILL with DONT (0xfe), each with the same option byte
  // and in the order of arrival.
  EXPECT_EQ(ReadFdUntil(server.peer, std::string("\xff\xfe\x01", 3)),
            std::string("\xff\xfc\x18\xff\xfe\x01", 6));
}

TEST(Replay, PlaysLinesAtTheirPaceAndLogsWhatIsSent) {
  MappedPorts ports("COM1: REPLAY LOGS\\capture.txt 4 LOGS\\TX.TXT\n");
  std::ofstream(ports.dir.path() + "/LOGS/CAPTURE.TXT", std::ios::binary)
      << "A>APRS:>one\r\nB>APRS:>two\n\nC>APRS:>three\r\nD>APRS:>four\r\nE>APRS:>five\r\n";
  std::ofstream(ports.dir.path() + "/LOGS/TX.TXT", std::ios::binary) << "earlier\r\n";
  ASSERT_EQ(ports.serial.Open(1, "COM1:", 9600), 0) << ports.serial.lastWhyNot();
  EXPECT_TRUE(ports.serial.InputWaits(1));
  ports.clock.Advance(30);  // setting the TNC up: the recording has not begun
  EXPECT_EQ(ports.serial.Waiting(1), 0);
  ports.serial.Begin(1);
  ports.clock.Advance(0.2);
  EXPECT_EQ(ports.serial.Read(1), "");
  ports.clock.Advance(0.05);
  EXPECT_EQ(ports.serial.Read(1), "A>APRS:>one\r");
  ports.clock.Advance(0.5);
  EXPECT_EQ(ports.serial.Read(1), "B>APRS:>two\rC>APRS:>three\r");
  ports.clock.Advance(100);
  EXPECT_EQ(ports.serial.Read(1), "D>APRS:>four\rE>APRS:>five\r");
  EXPECT_EQ(ports.serial.Read(1), "");

  ASSERT_EQ(ports.serial.Write(1, "\x03"), 0);
  ASSERT_EQ(ports.serial.Write(1, "MYCALL N0CALL\rCONV\r"), 0);
  ASSERT_EQ(ports.serial.Write(1, "!4903.50N/07201.75W-\r\n"), 0);
  EXPECT_EQ(Slurp(ports.dir.path() + "/LOGS/TX.TXT"),
            "earlier\r\n\x03MYCALL N0CALL\r\nCONV\r\n!4903.50N/07201.75W-\r\n");
}

TEST(Replay, DefaultsToTwoLinesASecondWithoutALog) {
  MappedPorts ports("COM1: REPLAY LOGS\\CAP.TXT\n");
  std::ofstream(ports.dir.path() + "/LOGS/CAP.TXT") << "1\n2\n3\n4\n5\n";
  ASSERT_EQ(ports.serial.Open(1, "COM1:", 9600), 0) << ports.serial.lastWhyNot();
  ports.serial.Begin(1);
  ports.clock.Advance(1.0);
  EXPECT_EQ(ports.serial.Read(1), "1\r2\r");
  EXPECT_EQ(ports.serial.Write(1, "sent\r"), 0);
}

TEST(MemorySerial, TestsFeedLinesAndReadWhatWasSent) {
  MemorySerial serial;
  serial.Feed(1, "early\r");  // before the port is open
  ASSERT_EQ(serial.Open(1, "COM1:", 9600), 0);
  EXPECT_EQ(serial.portName(1), "COM1:");
  EXPECT_EQ(serial.Waiting(1), 6);
  EXPECT_EQ(serial.Read(1), "early\r");
  ASSERT_EQ(serial.Write(1, "out\r"), 0);
  EXPECT_EQ(serial.Sent(1), "out\r");
  EXPECT_EQ(serial.Sent(2), "");
  serial.SetModemLines(1, true, false);
  EXPECT_TRUE(serial.dtr(1));
  EXPECT_FALSE(serial.rts(1));
  // Ten bytes more than the limit: the input stays at the limit and the ten are counted, which
  // shows up as an error code, in the count and as news.
  serial.Feed(1, std::string(SerialDriver::kInputLimit + 10, 'z'));
  EXPECT_EQ(serial.Waiting(1), static_cast<int>(SerialDriver::kInputLimit));
  EXPECT_EQ(serial.TakeError(1), err::kCommOverflow);
  EXPECT_EQ(serial.droppedBytes(1), 10);
  PortNews news;
  ASSERT_TRUE(serial.TakeNews(news));
  EXPECT_EQ(news.text, "COM1: 10 bytes of input lost, 10 bytes in all (the station fell behind)");
  serial.FailOpen(2, err::kDeviceUnavailable);
  EXPECT_EQ(serial.Open(2, "COM2:", 9600), err::kDeviceUnavailable);
}

TEST(SerialDriver, APortThatWillNotOpenIsTriedAgainAtGrowingPauses) {
  FakeClock clock;
  MemorySerial serial;
  serial.SetClock(clock);
  serial.FailOpen(1, err::kDeviceUnavailable);
  EXPECT_EQ(serial.Open(1, "COM1:", 9600), err::kDeviceUnavailable);
  // Tries about 1, 2, 4, 8, 16, 30 and 30 s apart: the pause doubles up to
  // half a minute, each a little short by its jitter.
  std::vector<int> triesAt;
  for (int second = 0; second <= 100; ++second) {
    const int before = serial.reopenTries(1);
    serial.Waiting(1);
    if (serial.reopenTries(1) != before) triesAt.push_back(second);
    clock.Advance(1);
  }
  const double kGaps[] = {1, 2, 4, 8, 16, 30, 30};
  ASSERT_GE(triesAt.size(), std::size(kGaps));
  int last = 0;
  for (std::size_t i = 0; i < std::size(kGaps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(triesAt[i] - last, kGaps[i], kGaps[i] / 10 + 1);
    last = triesAt[i];
  }
  EXPECT_EQ(serial.Write(1, "lost\r"), 0);  // away: counted, not a fault
  PortNews news;
  EXPECT_FALSE(serial.TakeNews(news));  // the failed tries are not news
  serial.FailOpen(1, 0);                // plugged in
  clock.Advance(30);
  serial.Feed(1, "back\r");
  EXPECT_EQ(serial.Read(1), "back\r");
  ASSERT_TRUE(serial.TakeNews(news));
  EXPECT_EQ(news.text, "COM1 is open again; 5 bytes the station wrote were not sent");
  EXPECT_TRUE(news.reopened);
  EXPECT_EQ(serial.Sent(1), "");  // never sent late
  serial.Close(1);                // closed by the station: no more tries
  serial.FailOpen(1, err::kDeviceUnavailable);
  clock.Advance(100);
  EXPECT_FALSE(serial.IsOpen(1));
  EXPECT_EQ(serial.Write(1, "x"), err::kBadFileNumber);
}

TEST(SerialDriver, ALineThatHangsUpIsReportedOnceAndItsWritesAreNotRepeated) {
  FakeClock clock;
  MemorySerial serial;
  serial.SetClock(clock);
  ASSERT_EQ(serial.Open(1, "COM1:", 9600), 0);
  serial.Feed(1, "last\r");
  serial.HangUp(1);
  EXPECT_EQ(serial.Write(1, "beacon\r"), 0);  // went while sending: not retried
  EXPECT_FALSE(serial.IsOpen(1));
  PortNews news;
  ASSERT_TRUE(serial.TakeNews(news));
  // The 7 bytes are "beacon" and its carriage return. The count in this notice is carried on and
  // not started again.
  EXPECT_EQ(news.text, "COM1 memory line: hung up, 7 bytes not sent; opening it again");
  EXPECT_FALSE(news.reopened);
  EXPECT_EQ(serial.TakeError(1), 0);  // the notice says it; no trap for the station
  EXPECT_EQ(serial.Write(1, "more\r"), 0);
  clock.Advance(1.1);
  serial.Waiting(1);
  ASSERT_TRUE(serial.IsOpen(1));
  ASSERT_TRUE(serial.TakeNews(news));
  // 7 bytes from the write that met the hang-up and 5 from the one after it make 12.
  EXPECT_EQ(news.text, "COM1 is open again; 12 bytes the station wrote were not sent");
  EXPECT_FALSE(serial.TakeNews(news));
  ASSERT_EQ(serial.Write(1, "again\r"), 0);
  // Only what was written after the reopening has gone out.
  EXPECT_EQ(serial.Sent(1), "again\r");
}

TEST(SerialDriver, AGpsdThatDoesNotAnswerIsNewsWithThePortsName) {
  const std::string port = ClosedPort();
  MappedPorts ports("COM1: GPSD 127.0.0.1 " + port + "\n");
  ASSERT_EQ(ports.serial.Open(1, "COM1:", 4800), 0);  // gpsd is called again by itself
  ports.serial.Waiting(1);
  PortNews news;
  ASSERT_TRUE(ports.serial.TakeNews(news));
  // Searching backwards from position 0 can match only at the start, so this checks how the notice
  // begins and leaves the rest of it open.
  EXPECT_EQ(news.text.rfind("COM1 gpsd at 127.0.0.1:" + port + " does not answer", 0), 0u)
      << news.text;
}

}  // namespace
}  // namespace kivo
