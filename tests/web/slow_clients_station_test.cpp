// The real program on an open address while its radio replays 300 lines a
// second: fifty clients trickling their requests a byte every two seconds
// and a flood without the token take the console from no one, and the
// station hears every line meanwhile.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "integration/headless_home.h"
#include "raw_http.h"
#include "replay_rounds.h"
#include "station_process.h"

namespace kivo {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;
using test::BodyOf;
using test::StatusOf;

// A connection to 127.0.0.1:port from another loopback address (another
// client as the console counts them), with the socket timeouts given; -1 when refused.
int ConnectFrom(const char* source, int port, int timeoutSec) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval tv{timeoutSec, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The whole answer to a request, or "" when none came before the socket's timeout.
std::string Exchange(const char* source, int port, const std::string& request, int timeoutSec) {
  const int fd = ConnectFrom(source, port, timeoutSec);
  if (fd < 0) return {};
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
    close(fd);
    return {};
  }
  std::string answer;
  char buf[8192];
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, std::size_t(n));
  close(fd);
  return answer;
}

TEST(SlowClientsStation, TricklersAndAFloodTakeNothingFromTheTokenHolderOrTheRadio) {
  constexpr int kTricklers = 50;
  test::HeadlessHome home;
  const test::ReplayRounds replay(home, 250, 8);
  home.WriteConfig(test::BostonStation(true, "Besieged"));
  const double runSeconds = replay.RunSeconds();
  const std::size_t lines = replay.lines.size();
  const auto started = steady_clock::now();
  test::StationProcess station(
      {"--home", home.path(), "--serve", "0.0.0.0:0", "--keys", "{Wait 1}", "--run-seconds",
       std::to_string(runSeconds), "--dump-state", home.File("dump.txt")},
      home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  const int port = test::PortOf(address);
  const std::string token = address.substr(address.find("?token=") + 7);
  // The clients stop before the station does, so that no request meets its end.
  const auto clientsUntil = started + milliseconds(int((runSeconds - 2.5) * 1000));
  auto going = [&] { return steady_clock::now() < clientsUntil; };

  // Fifty clients from one address, each sending its request a byte every
  // two seconds; one that is cut off at its deadline comes straight back.
  const std::string head = test::GetRequest("/status.json?token=" + token);
  std::atomic<int> cutAtDeadline{0}, cutOtherwise{0};
  std::thread trickle([&] {
    struct Trickler {
      int fd = -1;
      std::size_t sent = 0;
    };
    std::vector<Trickler> slow(kTricklers);
    while (going()) {
      for (Trickler& t : slow) {
        if (t.fd >= 0) {
          pollfd p{t.fd, POLLIN, 0};
          if (poll(&p, 1, 0) > 0) {
            char buf[512];
            const ssize_t n = recv(t.fd, buf, sizeof buf, 0);
            (n > 0 && StatusOf(std::string(buf, std::size_t(n))) == 408 ? cutAtDeadline
                                                                        : cutOtherwise)++;
            close(t.fd);
            t.fd = -1;
          }
        }
        if (t.fd < 0) {
          t.fd = ConnectFrom("127.0.0.2", port, 10);
          t.sent = 0;
        }
        if (t.fd >= 0 && t.sent < head.size() &&
            send(t.fd, head.data() + t.sent, 1, MSG_NOSIGNAL) == 1)
          ++t.sent;
      }
      for (int i = 0; i < 20 && going(); ++i) std::this_thread::sleep_for(milliseconds(100));
    }
    for (Trickler& t : slow)
      if (t.fd >= 0) close(t.fd);
  });

  // A flood without the token, one request after another as fast as they go.
  std::atomic<int> flood{0}, floodNot401{0};
  std::thread flooder([&] {
    while (going()) {
      const int status =
          StatusOf(Exchange("127.0.0.1", port, test::GetRequest("/status.json"), 10));
      ++flood;
      if (status != 401) ++floodNot401;
    }
  });

  // The operator with the token, from the same address as the flood, asks
  // four times a second; a second is the rule, three the deadline here.
  int asked = 0, answered = 0;
  long slowestMs = 0;
  std::string lastFailure;
  std::this_thread::sleep_for(seconds(3));  // the tricklers are all in by now
  while (going()) {
    const auto t0 = steady_clock::now();
    const std::string path = asked % 2 ? "/messages.json" : "/status.json";
    const std::string answer =
        Exchange("127.0.0.1", port, test::GetRequest(path, "X-Kivo-Token: " + token + "\r\n"), 3);
    const long ms =
        long(std::chrono::duration_cast<milliseconds>(steady_clock::now() - t0).count());
    ++asked;
    if (StatusOf(answer) == 200 && !json::parse(BodyOf(answer), nullptr, false).is_discarded()) {
      ++answered;
      slowestMs = std::max(slowestMs, ms);
    } else {
      lastFailure = path + ": " + answer.substr(0, 200);
    }
    std::this_thread::sleep_for(milliseconds(250));
  }
  // And sends a message meanwhile, taken into the outgoing list at once.
  const std::string form = "to=N3CHAT&text=Still+here";
  const std::string sent =
      Exchange("127.0.0.1", port,
               "POST /messages HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Kivo-Token: " + token +
                   "\r\nX-Kivo-Console: 1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                   "Content-Length: " +
                   std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form,
               5);
  EXPECT_EQ(StatusOf(sent), 200) << sent;
  trickle.join();
  flooder.join();
  EXPECT_EQ(station.WaitForEnd(seconds(30)), 0) << station.Errors();

  EXPECT_GE(asked, 20);
  EXPECT_EQ(answered, asked) << lastFailure;
  std::printf("token holder: %d of %d answered, the slowest in %ld ms; flood: %d requests\n",
              answered, asked, slowestMs, flood.load());
  EXPECT_GE(cutAtDeadline.load(), kTricklers) << "every trickler is cut off at its deadline";
  EXPECT_EQ(cutOtherwise.load(), 0);
  EXPECT_GE(flood.load(), 100);
  EXPECT_EQ(floodNot401.load(), 0);

  // Every line of the recording was read and decoded, none dropped to keep up.
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("RxLines"), std::to_string(lines));
  EXPECT_EQ(dump.values.at("RxDecoded"), std::to_string(lines));
  for (const char* reason : {"catchUp", "lineCut", "lineTimeout", "tooLong", "badHeader"})
    EXPECT_EQ(dump.values.at(std::string("RxDropped.") + reason), "0") << reason;
  replay.ExpectEveryReportHeard(dump);
}

}  // namespace
}  // namespace kivo
