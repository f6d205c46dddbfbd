// The program as it is started finds a KISS TNC whose program starts after
// the station did, on the real clock, without a restart.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "headless_home.h"
#include "platform/kiss/ax25.h"
#include "platform/kiss/kiss_frame.h"
#include "support/loopback.h"

namespace kivo {
namespace {

// The KISS frame of "W1AW>APRS:payload".
std::string W1awFrame(const std::string& payload) {
  kiss::Ax25Frame f;
  kiss::ParseAddress("W1AW", f.source);
  kiss::ParseAddress("APRS", f.dest);
  f.info = payload;
  return kiss::KissWrap(kiss::EncodeFrame(f));
}

TEST(LateTnc, AKissTncStartedAfterTheProgramIsFoundAndHeard) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(true, "Waiting for the TNC"));
  // A loopback port that nobody listens on yet.
  int portNumber = 0;
  const int listener = test::BindLoopback(portNumber);
  ASSERT_GE(listener, 0);
  const std::string port = std::to_string(portNumber);
  home.WriteLines("SYSTEM/PORTS.SYS", {"COM1: KISS TCP 127.0.0.1 " + port, "COM2: NET"});

  std::atomic<bool> accepted{false};
  std::thread tnc([&] {
    // The TNC program comes up two seconds after the station.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (listen(listener, 1) != 0) return;
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return;
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    accepted = true;
    // Heard now and then, once the station has set it up.
    const std::string frame = W1awFrame("!4145.00N/07243.00W#Heard at last");
    for (int i = 0; i < 14; ++i) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (write(fd, frame.data(), frame.size()) < 0) break;
    }
    close(fd);
  });
  testing::internal::CaptureStderr();
  const int status =
      home.Run({"--realtime", "--run-seconds", "18", "--dump-state", home.File("dump.txt")});
  const std::string said = testing::internal::GetCapturedStderr();
  tnc.join();
  close(listener);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(accepted);
  EXPECT_NE(said.find("COM1: KISS TNC: cannot connect to 127.0.0.1:" + port), std::string::npos)
      << said;
  EXPECT_NE(said.find("COM1 is open again"), std::string::npos) << said;
  const test::StateDump dump(home.Read("dump.txt"));
  bool heard = false;
  for (const std::string& row : dump.Rows("StationRecord")) {
    if (row.rfind("W1AW ", 0) == 0 && row.find("Heard at last") != std::string::npos) heard = true;
  }
  EXPECT_TRUE(heard) << home.Read("dump.txt").substr(0, 3000) << said;
}

}  // namespace
}  // namespace kivo
