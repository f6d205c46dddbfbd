#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "kiss_station.h"
#include "platform/port_map.h"
#include "support/loopback.h"
#include "support/port_screen.h"

extern char** environ;

namespace kivo {
namespace {

using Steady = std::chrono::steady_clock;

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool HaveSocat() {
  return std::system("command -v socat >/dev/null 2>&1") == 0;
}

// A pseudo-terminal pair made by socat: the station opens `near`, the test
// plays the TNC on `far`. Stopping socat closes both ends, as a TNC's USB
// adaptor pulled out would.
class SocatPair {
 public:
  explicit SocatPair(std::string dir) : near(dir + "/tnc"), far(dir + "/far") {}
  ~SocatPair() { Stop(); }

  bool Start() {
    const std::string a = "PTY,link=" + near + ",raw,echo=0";
    const std::string b = "PTY,link=" + far + ",raw,echo=0";
    char* argv[] = {const_cast<char*>("socat"), const_cast<char*>(a.c_str()),
                    const_cast<char*>(b.c_str()), nullptr};
    if (posix_spawnp(&pid_, "socat", nullptr, nullptr, argv, environ) != 0) return false;
    const auto end = Steady::now() + std::chrono::seconds(5);
    while (!(Exists(near) && Exists(far)) && Steady::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fd_ = open(far.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return fd_ >= 0;
  }
  void Stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void Send(const std::string& s) {
    ASSERT_EQ(write(fd_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }

  const std::string near, far;

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// A station whose COM1 is opened through the port map, as the program does.
struct MappedStation {
  explicit MappedStation(const std::string& entry)
      : s([this](int channel, std::string_view name, int baud, std::unique_ptr<SerialBackend>& out,
                 std::string& why) { return ports(channel, name, baud, out, why); }) {
    ports = MakePortOpener(s.t.files, s.t.clock, 2);
    EXPECT_EQ(
        s.t.files.WriteLines(kPortMapName, {"COM1: " + entry, "COM2: NET"}, Files::Write::kReplace),
        0);
    // The far end lives in real time: a little of it passes on every tick.
    s.t.host.SetTickHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  }
  PortOpener ports;
  test::KissStation s;
};

TEST(PortsComeBack, ATncWhoseLineHangsUpIsSeenShownAndOpenedAgain) {
  if (!HaveSocat()) GTEST_SKIP() << "needs socat (scripts/install-deps --test)";
  test::TempDir dir;
  SocatPair pty(dir.path());
  ASSERT_TRUE(pty.Start());
  MappedStation m(pty.near + " 9600");
  test::KissStation& s = m.s;
  s.Start();
  ASSERT_TRUE(s.p.serial.IsOpen(1)) << (s.notices.empty() ? "" : s.notices.back());
  pty.Send("W1AW>APRS:!4903.50N/07201.75W-Before\r");
  ASSERT_TRUE(s.RunUntil([&] { return s.Row("W1AW") > 0; }, 30));

  // The far end goes: the station says so on row 1 instead of reading nothing.
  pty.Stop();
  const std::string gone = "COM1 " + pty.near + ": hung up";
  ASSERT_TRUE(s.RunUntil([&] { return test::RowOneShows(s.t.screen, gone); }, 30))
      << (s.notices.empty() ? "" : s.notices.back());
  EXPECT_FALSE(s.p.serial.IsOpen(1));

  // It comes back (a new pseudo-terminal under the same name): found without a restart.
  ASSERT_TRUE(pty.Start());
  ASSERT_TRUE(s.RunUntil([&] { return test::RowOneShows(s.t.screen, "COM1 is open again"); }, 120));
  ASSERT_TRUE(s.p.serial.IsOpen(1));
  pty.Send("K2XYZ>APRS:!4100.00N/07400.00W>After\r");
  ASSERT_TRUE(s.RunUntil([&] { return s.Row("K2XYZ") > 0; }, 30));
  const std::string row = s.t.state.tables.stationRecord[static_cast<size_t>(s.Row("K2XYZ"))].str();
  EXPECT_NE(row.find("4100.00N/07400.00W>After"), std::string::npos) << row;
}

TEST(PortsComeBack, AKissTncThatStartsAfterTheStationIsFound) {
  const std::string port = std::to_string(test::FreeLoopbackPort());
  MappedStation m("KISS TCP 127.0.0.1 " + port);
  test::KissStation& s = m.s;
  s.Start();
  EXPECT_FALSE(s.p.serial.IsOpen(1));
  // Named with its address and the reason, from the left edge of row 1.
  EXPECT_TRUE(
      test::RowOneShows(s.t.screen, "COM1 KISS 127.0.0.1:" + port + ": connection refused"));
  ASSERT_TRUE(s.RunUntil([] { return false; }, 5) == false);

  // The TNC program starts now.
  int portNumber = std::stoi(port);
  const int listener = test::BindLoopback(portNumber);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_TRUE(s.RunUntil([&] { return test::RowOneShows(s.t.screen, "COM1 is open again"); }, 120));
  pollfd p{listener, POLLIN, 0};
  ASSERT_GT(poll(&p, 1, 5000), 0);
  const int tnc = accept(listener, nullptr, nullptr);
  ASSERT_GE(tnc, 0);
  const std::string frame = test::KissOf("W1AW>APRS,WIDE1-1:!4903.50N/07201.75W-Late TNC");
  ASSERT_EQ(write(tnc, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  const bool heard = s.RunUntil([&] { return s.Row("W1AW") > 0; }, 30);
  close(tnc);
  close(listener);
  ASSERT_TRUE(heard);
  // Set up again once found: the station's own call went to the TNC.
  EXPECT_NE(s.written->find("MYCALL K1KIS"), std::string::npos);
}

}  // namespace
}  // namespace kivo
