#include "platform/kiss/redial_tcp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace kivo::kiss {
namespace {

// A one-client TCP listener on 127.0.0.1 playing the KISS TNC.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // sin_port stays 0, so bind takes a free port, and getsockname can tell which one only
    // afterwards.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 2) == 0;
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() {
    Hang();
    Stop();
  }
  bool ok() const { return ok_; }
  std::string port() const { return std::to_string(port_); }
  // Gives up after two seconds, so a call that never comes fails the test instead of blocking it.
  // Hang() has to come before a second Accept(), which overwrites client_ without closing it.
  bool Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    client_ = accept(fd_, nullptr, nullptr);
    return client_ >= 0;
  }
  void Send(const std::string& s) {
    ASSERT_EQ(write(client_, s.data(), s.size()), ssize_t(s.size()));
  }
  // Empty on a timeout, a closed connection or a read error alike.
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
  void Stop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1, client_ = -1, port_ = 0;
  bool ok_ = false;
};

// Pumps until cond() holds or about two seconds of real time passed.
bool PumpUntil(RedialingTcp& r, std::string& in, const std::function<bool()>& cond) {
  for (int i = 0; i < 400 && !cond(); ++i) {
    EXPECT_EQ(r.Pump(in), 0);
    usleep(5000);
  }
  return cond();
}

TEST(RedialTcp, CallsAgainAfterTheTncGoesAwayWithoutHoldingTheStationUp) {
  Listener tnc;
  ASSERT_TRUE(tnc.ok());
  int fd = -1;
  std::string why;
  // The first connection is made here and handed over open, so calls() counts only the redials.
  ASSERT_EQ(ConnectTcp("127.0.0.1", tnc.port(), 2, fd, why), 0) << why;
  ASSERT_TRUE(tnc.Accept());
  double now = 100;
  std::vector<std::string> notices;
  int drops = 0;
  RedialingTcp line(
      "127.0.0.1", tnc.port(), fd, [&] { return now; },
      [&](const std::string& text) { notices.push_back(text); });
  line.SetOnDrop([&] { ++drops; });

  std::string in;
  tnc.Send("abc");
  ASSERT_TRUE(PumpUntil(line, in, [&] { return in == "abc"; }));

  // The TNC goes away: noticed, nothing reported to the station as a failure.
  tnc.Hang();
  ASSERT_TRUE(PumpUntil(line, in, [&] { return !line.connected(); }));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(line.Write("lost while down"), 0);
  ASSERT_EQ(line.Pump(in), 0);
  EXPECT_EQ(line.calls(), 0);  // the first pause has not passed yet

  now += 1;
  ASSERT_TRUE(PumpUntil(line, in, [&] { return line.calls() == 1; }));
  ASSERT_TRUE(tnc.Accept());
  ASSERT_TRUE(PumpUntil(line, in, [&] { return line.connected(); }));
  EXPECT_EQ(line.Write("xyz"), 0);
  // Only xyz arrives: text written while the line was down is not kept for later.
  EXPECT_EQ(tnc.Receive(), "xyz");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find("went away"), std::string::npos);
  EXPECT_NE(notices[1].find("is back"), std::string::npos);

  // Gone for good: refused calls come at growing intervals.
  tnc.Hang();
  tnc.Stop();
  ASSERT_TRUE(PumpUntil(line, in, [&] { return !line.connected(); }));
  now += 1;
  ASSERT_TRUE(PumpUntil(line, in, [&] { return line.calls() == 2; }));
  for (int i = 0; i < 10; ++i) line.Pump(in);  // refused: the next call is 2 s later
  // The refused call was made at 102 and one failure means a pause of 2 s, so the next is due at
  // 104: nothing happens at 103.5, and the third call comes at 104.1.
  now += 1.5;
  for (int i = 0; i < 10; ++i) line.Pump(in);
  EXPECT_EQ(line.calls(), 2);
  now += 0.6;
  ASSERT_TRUE(PumpUntil(line, in, [&] { return line.calls() == 3; }));
  EXPECT_EQ(in, "abc");
}

}  // namespace
}  // namespace kivo::kiss
