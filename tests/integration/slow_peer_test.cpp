// On the real clock, with real sockets: a TCP TNC hears 300 lines a second
// while the internet server sends its one packet a byte a second. Neither
// port waits for the other: every radio line is decoded, none skipped, and
// the slow packet is decoded once its end came.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "headless_home.h"
#include "support/loopback.h"

namespace kivo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kCalls = 200;
constexpr double kLinesPerSecond = 300;
constexpr int kFeedFromSec = 12;  // the station has set its TNC up by then
constexpr int kFeedForSec = 26;
constexpr int kRunSec = kFeedFromSec + kFeedForSec + 6;
const std::string kDripped = "W9DRP>APRS:!4300.00N/07200.00W-\r\n";

std::string Heard(long n) {
  const int call = static_cast<int>(n % kCalls);
  char line[96];
  std::snprintf(line, sizeof line, "T%04d>APRS:!42%02d.00N/0710%d.%02dW-line %ld\r", call,
                10 + call % 40, call % 10, call % 100, n);
  return line;
}

// Waits for one caller on a listening socket; -1 when none came.
int AcceptOne(int listener, const std::atomic<bool>& stop) {
  if (listen(listener, 1) != 0) return -1;
  while (!stop) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) return accept(listener, nullptr, nullptr);
  }
  return -1;
}

// Reads what the station sent, without waiting.
std::string Drain(int fd) {
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(SlowPeer, ADrippingServerCostsTheRadioNoLineAndItsPacketIsDecoded) {
  int tncPort = 0, netPort = 0;
  const int tncListener = test::BindLoopback(tncPort);
  const int netListener = test::BindLoopback(netPort);
  ASSERT_GE(tncListener, 0);
  ASSERT_GE(netListener, 0);
  test::HeadlessHome home;
  home.WriteLines("SYSTEM/PORTS.SYS",
                  {"COM1: TCP 127.0.0.1 " + std::to_string(tncPort), "COM2: NET"});
  ConfigImage image = test::BostonStation(true, "Slow peer watch");
  Settings& s = image.settings;
  s.telnetPresent = -1;
  s.telnetPortName = "COM2:";
  for (int row = 1; row <= 9; ++row) s.savedPaths[static_cast<std::size_t>(row)] = "*";
  s.savedPaths[3] = "TELNET 127.0.0.1 " + std::to_string(netPort);
  home.WriteConfig(image);

  std::atomic<bool> stop{false};
  std::atomic<long> fed{0};
  const auto start = Clock::now();
  std::thread tnc([&] {
    const int fd = AcceptOne(tncListener, stop);
    if (fd < 0) return;
    while (!stop && Clock::now() - start < std::chrono::seconds(kFeedFromSec)) {
      Drain(fd);
      std::this_thread::sleep_for(milliseconds(20));
    }
    const auto from = Clock::now();
    const long total = static_cast<long>(kFeedForSec * kLinesPerSecond);
    while (!stop && fed < total) {
      const double at = std::chrono::duration<double>(Clock::now() - from).count();
      std::string bytes;
      for (long due = std::min(total, static_cast<long>(at * kLinesPerSecond)); fed < due; ++fed) {
        bytes += Heard(fed);
      }
      if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) < 0) break;
      Drain(fd);
      std::this_thread::sleep_for(milliseconds(10));
    }
    while (!stop) {
      Drain(fd);
      std::this_thread::sleep_for(milliseconds(50));
    }
    close(fd);
  });
  std::string login;
  std::atomic<bool> dripped{false};
  std::thread server([&] {
    const int fd = AcceptOne(netListener, stop);
    if (fd < 0) return;
    const std::string hello = "# aprsc 2.1.14-test\r\n";
    if (write(fd, hello.data(), hello.size()) < 0) return;
    std::string in;
    while (!stop && in.find('\n') == std::string::npos && in.find('\r') == std::string::npos) {
      in += Drain(fd);
      std::this_thread::sleep_for(milliseconds(20));
    }
    login = in.substr(0, in.find_first_of("\r\n"));
    const std::string answer = "# logresp K1KIV unverified, server KIVOTEST\r\n";
    if (write(fd, answer.data(), answer.size()) < 0) return;
    for (char c : kDripped) {
      for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(milliseconds(50));
      if (stop || write(fd, &c, 1) < 0) break;
      Drain(fd);
    }
    dripped = true;
    while (!stop) {
      Drain(fd);
      std::this_thread::sleep_for(milliseconds(50));
    }
    close(fd);
  });

  testing::internal::CaptureStderr();
  const int status = home.Run({"--realtime", "--keys", "{Wait 1}{Alt-C}", "--run-seconds",
                               std::to_string(kRunSec), "--dump-state", home.File("dump.txt")});
  const std::string said = testing::internal::GetCapturedStderr();
  stop = true;
  tnc.join();
  server.join();
  close(tncListener);
  close(netListener);
  EXPECT_EQ(status, 0) << said;
  ASSERT_TRUE(dripped);
  EXPECT_EQ(login.rfind("user K1KIV pass -1 vers KIVOnet", 0), 0u) << login;

  const test::StateDump dump(home.Read("dump.txt"));
  // Every radio line, the drip, and the access device's report of the call.
  EXPECT_GE(std::stol(dump.values.at("RxLines")), fed + 1);
  EXPECT_EQ(dump.values.at("RxDropped.lineCut"), "0");
  EXPECT_EQ(dump.values.at("RxDropped.catchUp"), "0");
  EXPECT_EQ(dump.values.at("RxDropped.lineTimeout"), "0");
  // Every radio line and the drip were decoded, and the drip is stored.
  EXPECT_EQ(std::stol(dump.values.at("RxDecoded")), fed + 1);
  bool drip = false;
  for (const std::string& row : dump.Rows("StationRecord")) {
    if (row.rfind("W9DRP ", 0) == 0) drip = true;
  }
  EXPECT_TRUE(drip) << "the dripped packet was decoded";
  EXPECT_EQ(said.find("skipped"), std::string::npos) << said;
}

}  // namespace
}  // namespace kivo
