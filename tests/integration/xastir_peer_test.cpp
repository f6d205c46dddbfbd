// Xastir (Debian's) as a client of the station's --aprs-server port: it runs
// under Xvfb with an Internet Server interface pointed at the port and a
// filter on its login line, and logs what it receives to its net log.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "headless_home.h"
#include "net/aprs_server.h"
#include "support/loopback.h"
#include "support/peer_process.h"

namespace kivo {
namespace {

// The display number Xvfb writes to its -displayfd once it is ready; -1 when
// it says nothing within the wait.
int ReadDisplay(int fd) {
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && text.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got <= 0) break;
    text.append(buf, static_cast<std::size_t>(got));
  }
  if (text.empty() || text.find_first_not_of("0123456789\n") != std::string::npos) return -1;
  return std::stoi(text);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True once something listens on the loopback port.
bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Xastir's configuration: the station's call and place, an Internet Server
// interface on the port, opened at start, and its net log on.
std::string XastirConfig(int port, const std::string& filter) {
  const std::vector<std::string> lines = {
      "STATION_CALLSIGN:N0XAS",
      "STATION_LAT:4221.000N",
      "STATION_LONG:07103.000W",
      // The map around Boston, a few hundred kilometres across.
      "SCREEN_LAT:17150400",
      "SCREEN_LONG:39218400",
      "SCREEN_ZOOM:10240",
      "DEVICE0_TYPE:5",  // Internet Server
      "DEVICE0_HOST:127.0.0.1",
      "DEVICE0_SPEED:" + std::to_string(port),
      "DEVICE0_PASSWD:" + std::to_string(AprsPassCode("N0XAS")),
      "DEVICE0_FILTER_PARAMS:" + filter,
      "DEVICE0_ONSTARTUP:1",
      "DEVICE0_RECONN:1",
      "NET_LOG_DATA:1",
      "LOGFILE_NET:logs/net.log",
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(XastirPeer, LogsInWithItsFilterAndGetsTheStationsTheRadioHears) {
  if (!test::OnPath("xastir") || !test::OnPath("Xvfb"))
    GTEST_SKIP() << "needs Debian's xastir and xvfb (scripts/install-deps --test)";
  test::HeadlessHome home;
  // Far-away stations first, while Xastir starts and logs in; then the ones near Boston.
  std::vector<std::string> radio;
  for (int i = 1; i <= 16; ++i) {
    radio.push_back("K5TX-" + std::to_string(i) + ">APRS:!3247.00N/09648.00W-Dallas");
  }
  const std::vector<std::string> nearBoston = {
      "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",  // 150 km out
      "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike",
      "N1ABC>APRS:!4210.00N/07130.00W-Framingham",  // near, but the filter leaves it out
      "W1XYZ>APRS,WIDE1-1:!4212.00N/07132.00W-Natick",
      "N9END>APRS:!4211.00N/07131.00W-Last",
  };
  radio.insert(radio.end(), nearBoston.begin(), nearBoston.end());
  home.WriteLines("LOGS/CAPTURE.TXT", radio);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 2\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Server station");
  image.settings.tncBaud = "38400";  // a short TNC set-up
  home.WriteConfig(image);

  const test::TempDir xastirDir;
  ASSERT_EQ(mkdir((xastirDir.path() + "/config").c_str(), 0700), 0);
  const int port = test::FreeLoopbackPort();
  {
    std::ofstream cnf(xastirDir.path() + "/config/xastir.cnf");
    cnf << XastirConfig(port, "r/42.36/-71.06/100 -b/N1ABC");
  }

  int displayPipe[2];
  ASSERT_EQ(pipe2(displayPipe, O_CLOEXEC), 0);
  test::PeerProcess xvfb(
      {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
      xastirDir.path() + "/xvfb.log", {}, displayPipe[1]);
  close(displayPipe[1]);
  const int display = ReadDisplay(displayPipe[0]);
  close(displayPipe[0]);
  ASSERT_TRUE(xvfb.Started());
  ASSERT_GE(display, 0) << ReadText(xastirDir.path() + "/xvfb.log");

  int status = -1;
  std::thread station([&] {
    status = home.Run({"--realtime", "--run-seconds", "25", "--keys", "{Wait 1}", "--aprs-server",
                       std::to_string(port), "--dump-state", home.File("dump.txt")});
  });
  for (int i = 0; i < 200 && !Listening(port); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  test::PeerProcess xastir({"xastir", "-c", xastirDir.path()}, xastirDir.path() + "/xastir.log",
                           {"DISPLAY=:" + std::to_string(display)});
  const std::string netLog = xastirDir.path() + "/logs/net.log";
  const std::string last = "N9END>APRS,qAR,K1KIV:!4211.00N/07131.00W-Last";
  station.join();
  ASSERT_EQ(status, 0);
  const std::string log = ReadText(netLog);
  xastir.Stop();
  xvfb.Stop();

  // What Xastir logged as received from the station: only what its filter asked for.
  ASSERT_NE(log.find("# logresp N0XAS verified, server K1KIV"), std::string::npos)
      << log << ReadText(xastirDir.path() + "/xastir.log");
  std::vector<std::string> served;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(",qAR,K1KIV:") != std::string::npos) served.push_back(line);
  }
  EXPECT_EQ(served, (std::vector<std::string>{
                        "N1XYZ-9>APRS,W1AW*,WIDE2,qAR,K1KIV:=4230.10N/07110.20W>090/045 mobile "
                        "on the pike",
                        "W1XYZ>APRS,WIDE1-1,qAR,K1KIV:!4212.00N/07132.00W-Natick",
                        last,
                    }))
      << log;

  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("AprsServer.logins"), "1");
  // At least the one out of range and the one left out (and the far-away
  // ones played after Xastir logged in).
  EXPECT_GE(std::stoi(dump.values.at("AprsServer.filtered")), 2);
}

}  // namespace
}  // namespace kivo
