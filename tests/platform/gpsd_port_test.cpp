#include "platform/posix/gpsd_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "kiss/kiss_station.h"
#include "platform/errors.h"
#include "platform/port_map.h"
#include "setup/status_rows.h"
#include "support/corpus.h"

extern char** environ;

namespace kivo {
namespace {

// A one-client TCP listener on 127.0.0.1 playing gpsd.
class FakeGpsd {
 public:
  FakeGpsd() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 2) == 0;
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~FakeGpsd() {
    Hang();
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  std::string port() const { return std::to_string(port_); }
  bool Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    client_ = accept(fd_, nullptr, nullptr);
    return client_ >= 0;
  }
  void Send(const std::string& s) {
    ASSERT_EQ(write(client_, s.data(), s.size()), ssize_t(s.size()));
  }
  std::string Receive() {
    pollfd p{client_, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return {};
    char buf[256];
    const ssize_t n = read(client_, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  void Hang() {
    if (client_ >= 0) close(client_);
    client_ = -1;
  }

 private:
  int fd_ = -1, client_ = -1, port_ = 0;
  bool ok_ = false;
};

// Pumps until cond() holds or about two seconds of real time passed; codes go to `codes`.
bool PumpUntil(GpsdPort& g, std::string& in, std::vector<int>& codes,
               const std::function<bool()>& cond) {
  for (int i = 0; i < 400 && !cond(); ++i) {
    if (const int rc = g.Pump(in)) codes.push_back(rc);
    usleep(5000);
  }
  return cond();
}

TEST(GpsdPort, PassesTheSentencesOnAndCallsAgainWhenGpsdGoesAway) {
  FakeGpsd gpsd;
  ASSERT_TRUE(gpsd.ok());
  double now = 100;
  std::vector<std::string> notices;
  std::vector<int> codes;
  GpsdPort port(
      "127.0.0.1", gpsd.port(), -1, [&] { return now; },
      [&](const std::string& text) { notices.push_back(text); });
  std::string in;
  EXPECT_EQ(port.Pump(in), err::kDeviceIo);  // not there: said once
  EXPECT_EQ(port.Pump(in), 0);
  EXPECT_EQ(port.calls(), 0);  // not reached at the open: the first call waits a second
  now += 1;
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return port.calls() == 1; }));
  ASSERT_TRUE(gpsd.Accept());
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return port.connected(); }));
  EXPECT_EQ(gpsd.Receive(), GpsdPort::kWatch);

  // gpsd's JSON reports stay behind; a sentence split across reads comes whole, CR LF ended.
  gpsd.Send("{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n$GPGGA,125106,3854.5087,N,077");
  gpsd.Send("26.4523,W,8,10,2.0,268.8,M,-33.9,M,,*7F\r\n{\"class\":\"TPV\"}\r\n$HCHDM,238.5,M*");
  gpsd.Send("29\n!AIVDM,1,1,,A,x,0*00\r\n");
  const std::string want =
      "$GPGGA,125106,3854.5087,N,07726.4523,W,8,10,2.0,268.8,M,-33.9,M,,*7F\r\n"
      "$HCHDM,238.5,M*29\r\n!AIVDM,1,1,,A,x,0*00\r\n";
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return in.size() >= want.size(); }));
  EXPECT_EQ(in, want);
  EXPECT_EQ(port.Write("TNC commands\r"), 0);  // a GPS takes nothing
  EXPECT_TRUE(codes.empty());

  // gpsd goes away: the station hears of it once, and the next calls come after 1, 2, 4 s.
  gpsd.Hang();
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return !port.connected(); }));
  EXPECT_EQ(codes, std::vector<int>{err::kDeviceIo});
  now += 1;
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return port.calls() == 2; }));
  ASSERT_TRUE(gpsd.Accept());
  ASSERT_TRUE(PumpUntil(port, in, codes, [&] { return port.connected(); }));
  EXPECT_EQ(gpsd.Receive(), GpsdPort::kWatch);  // asked again for the stream
  ASSERT_GE(notices.size(), 2u);
  EXPECT_NE(notices[notices.size() - 2].find("went away"), std::string::npos);
  EXPECT_NE(notices.back().find("is back"), std::string::npos);
  EXPECT_EQ(codes.size(), 1u);
}

TEST(GpsdPort, PortMapEntryDefaultsToTheLocalDaemon) {
  PortMap map;
  std::string why;
  ASSERT_TRUE(map.Parse({"COM1: GPSD", "COM3: gpsd gps.local", "COM4: GPSD 10.0.0.2 3000"}, why));
  EXPECT_EQ(*map.Find("COM1"), std::vector<std::string>{"GPSD"});
  // An entry with too many words is refused with the list of forms.
  test::TempDir home;
  PosixFiles files(home.path());
  FakeClock clock;
  std::unique_ptr<SerialBackend> out;
  EXPECT_EQ(OpenPortEntry({"GPSD", "h", "1", "x"}, "COM3", 4800, files, clock, 1, out, why),
            err::kDeviceUnavailable);
  EXPECT_NE(why.find("GPSD [HOST [PORT]]"), std::string::npos);
  // Nothing listening: the port still opens and keeps calling.
  EXPECT_EQ(OpenPortEntry({"GPSD", "127.0.0.1", "1"}, "COM1", 4800, files, clock, 1, out, why),
            err::kNone);
  ASSERT_NE(out, nullptr);
}

// A free loopback port for gpsd (taken and let go at once).
std::string FreePort() {
  FakeGpsd probe;
  return probe.port();
}

// gpsfake: a gpsd of its own, fed from a log, on a port of ours.
class GpsFake {
 public:
  GpsFake(const std::string& log, const std::string& port) {
    std::vector<std::string> args = {"gpsfake", "-q", "-1", "-c", "0.05", "-P", port, log};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    started_ = posix_spawnp(&pid_, "gpsfake", &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~GpsFake() { Stop(); }
  void Stop() {
    if (!started_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    started_ = false;
  }
  bool started() const { return started_; }
  bool running() { return started_ && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
};

bool OnPath(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The station on "COM1: GPSD" while gpsfake replays a receiver's log: its own
// position becomes the receiver's.
TEST(GpsdPeer, OwnPositionFollowsTheReplayedLog) {
  const std::string log = test::CorpusDir() + "/nmea/nmea.txt";
  if (test::CorpusDir().empty() || !std::ifstream(log)) GTEST_SKIP() << "NMEA corpus not available";
  if (!OnPath("gpsfake") || !OnPath("gpsd"))
    GTEST_SKIP() << "gpsd and gpsfake are not installed (scripts/install-deps --test)";
  const std::string port = FreePort();
  GpsFake fake(log, port);
  // gpsfake starts its gpsd and waits for a client; wait until it listens.
  int fd = -1;
  std::string why;
  for (int i = 0; i < 100 && fd < 0; ++i) {
    if (!fake.running()) break;
    if (ConnectTcp("127.0.0.1", port, 1, fd, why) != 0) {
      fd = -1;
      usleep(100000);
    }
  }
  if (fd < 0) GTEST_SKIP() << "gpsd did not start under gpsfake: " << why;
  close(fd);

  // The port map in the station's home says what COM1 is.
  test::KissStation* station = nullptr;
  test::KissStation s([&station](int channel, std::string_view name, int baud,
                                 std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
    return MakePortOpener(station->t.files, station->t.clock)(channel, name, baud, out, whyNot);
  });
  station = &s;
  s.t.files.WriteLines(kPortMapName, {"COM1: GPSD 127.0.0.1 " + port}, Files::Write::kReplace);
  s.Start();
  ASSERT_NE(s.t.state.tables.stationRecord[0].Get(19, 18).find("4903.50N"), std::string::npos);
  // The log's first receiver stands at 38 54.51 N, 77 26.45 W.
  const bool moved = s.RunUntil(
      [&] {
        usleep(2000);  // real time for gpsd to speak
        return s.t.state.tables.stationRecord[0].Get(19, 18) == "3854.50N/07726.45W";
      },
      600);
  EXPECT_TRUE(moved) << s.t.state.tables.stationRecord[0].Trimmed();
  auto corner = [&] { return CornerTimers(s.t.state, s.t.clock.Seconds()).text; };
  EXPECT_EQ(corner().rfind("OFF! S", 0), 0u) << corner();  // the timers while fixes come

  // gpsd stops: the port reports the loss and keeps calling; the corner says so.
  fake.Stop();
  const bool told = s.RunUntil(
      [&] {
        usleep(2000);
        for (const std::string& n : s.notices) {
          if (n.find("code 57") != std::string::npos) return true;
        }
        return false;
      },
      600);
  EXPECT_TRUE(told);
  s.RunUntil([] { return false; }, kGpsdQuietSec + 10);
  EXPECT_EQ(corner(), "No fix from gpsd");
}

}  // namespace
}  // namespace kivo
