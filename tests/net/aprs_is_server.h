#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kivo::test {

// A strict APRS-IS server on 127.0.0.1 for black-box tests, polled from the
// station's clock ticks (no threads), one client at a time. It behaves as
// the network's servers do: the first line must be a login
// "user CALL pass CODE vers NAME VERSION [filter ...]" (name and version two
// words); any other first line is refused with a comment and counted, and
// the third refusal closes the connection. The pass code is checked against
// the call's published hash; the answer is "# logresp CALL verified" (or
// unverified). A verified client's packets go on to the network with
// ",qAC,SERVER" added to the path; an unverified client's are dropped.
class AprsIsServer {
 public:
  static constexpr const char* kName = "KIVOTEST";

  // The published pass-code hash: the call without SSID, upper-cased.
  static int PassCode(std::string call) {
    call = call.substr(0, call.find('-'));
    int hash = 0x73e2;
    for (std::size_t i = 0; i < call.size(); i += 2) {
      hash ^= std::toupper(static_cast<unsigned char>(call[i])) << 8;
      if (i + 1 < call.size()) hash ^= std::toupper(static_cast<unsigned char>(call[i + 1]));
    }
    return hash & 0x7fff;
  }

  // port 0 picks a free one.
  explicit AprsIsServer(int port = 0) { Listen(port); }
  ~AprsIsServer() {
    CloseClient();
    StopListening();
  }
  AprsIsServer(const AprsIsServer&) = delete;
  AprsIsServer& operator=(const AprsIsServer&) = delete;

  bool ok() const { return ok_; }
  int port() const { return port_; }

  // false keeps the server silent (it still records what comes).
  bool answerLogin = true;
  // Polls between keep-alive comments (real servers send one every 20 s;
  // one poll is one 1/18.2 s clock tick); 0 sends none.
  int keepAlivePolls = 364;
  // Called for every received line, after the server dealt with it.
  std::function<void(AprsIsServer&, const std::string&)> onLine;
  // Called once after each accepted login was answered.
  std::function<void(AprsIsServer&)> onLogin;

  std::vector<std::string> received;    // every line, as it came
  std::vector<std::string> firstLines;  // the first line of each connection
  std::vector<std::string> logins;      // accepted logins
  std::vector<std::string> toNetwork;   // what the other clients get
  int connections = 0;
  int refusals = 0;  // non-login first lines and malformed logins
  int dropped = 0;   // packets of an unverified client
  bool verified = false;

  void Send(const std::string& bytes) { out_ += bytes; }
  bool Sending() const { return !out_.empty(); }
  bool HasClient() const { return client_ >= 0; }
  void CloseClient() {
    if (client_ >= 0) close(client_);
    client_ = -1;
    out_.clear();
    in_.clear();
  }
  // A restart: the connection drops and for a while nobody answers the port.
  void StopListening() {
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
  }
  bool Listen(int port) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listen_, 4) == 0;
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return ok_;
  }

  void Poll() {
    if (listen_ >= 0) {
      if (const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          fd >= 0) {
        CloseClient();
        client_ = fd;
        // Each line goes at once: a simulated minute passes in a few real
        // milliseconds, and a line held back for an acknowledgement would
        // reach the station minutes late on its clock.
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++connections;
        loggedIn_ = false;
        verified = false;
        tries_ = 0;
        firstLine_ = true;
        if (answerLogin) Send("# aprsc 2.1.14-test\r\n");
      }
    }
    if (client_ < 0) return;
    if (answerLogin && keepAlivePolls > 0 && ++polls_ % keepAlivePolls == 0) {
      Send("# aprsc 2.1.14-test 25 Dec 2026 18:00:00 GMT KIVOTEST 127.0.0.1:14580\r\n");
    }
    char buf[4096];
    for (;;) {
      const ssize_t got = recv(client_, buf, sizeof buf, 0);
      if (got > 0) {
        in_.append(buf, static_cast<size_t>(got));
        continue;
      }
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        CloseClient();
        return;
      }
      break;
    }
    for (size_t end; (end = in_.find_first_of("\r\n")) != std::string::npos;) {
      const std::string line = in_.substr(0, end);
      in_.erase(0, end + 1);
      if (line.empty()) continue;
      received.push_back(line);
      if (firstLine_) firstLines.push_back(line);
      firstLine_ = false;
      if (answerLogin) Take(line);
      if (onLine) onLine(*this, line);
      if (client_ < 0) return;
    }
    while (!out_.empty() && client_ >= 0) {
      const ssize_t put = send(client_, out_.data(), out_.size(), MSG_NOSIGNAL);
      if (put <= 0) break;
      out_.erase(0, static_cast<size_t>(put));
    }
  }

  bool Received(const std::string& line) const { return Has(received, line); }
  bool ReceivedStarting(const std::string& head) const {
    for (const std::string& r : received) {
      if (r.rfind(head, 0) == 0) return true;
    }
    return false;
  }
  bool Forwarded(const std::string& line) const { return Has(toNetwork, line); }

 private:
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& r : lines) {
      if (r == line) return true;
    }
    return false;
  }

  void Refuse(const std::string& why) {
    ++refusals;
    Send("# " + why + "\r\n");
    if (++tries_ >= 3) CloseClient();  // login retry count exceeded
  }

  void Take(const std::string& line) {
    if (!loggedIn_) {
      Login(line);
      return;
    }
    if (line[0] == '#') return;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || line.find('>') > colon) return;
    if (!verified) {
      ++dropped;
      return;
    }
    const std::string header = line.substr(0, colon);
    // An igate's own q construct stays; a client's packet gets qAC.
    toNetwork.push_back(header.find(",qA") != std::string::npos
                            ? line
                            : header + ",qAC," + kName + line.substr(colon));
  }

  void Login(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    if (w.empty() || w[0] != "user") {
      Refuse("Invalid login string, no 'user'");
      return;
    }
    if (w.size() < 4 || w[2] != "pass") {
      Refuse("Invalid login string, no 'pass'");
      return;
    }
    if (w.size() < 7 || w[4] != "vers" || w[6] == "filter") {
      Refuse("Invalid login: software name and version are not separated by a space");
      return;
    }
    if (w.size() > 7 && w[7] != "filter") {
      Refuse("Invalid login string, unknown word after the version");
      return;
    }
    loggedIn_ = true;
    verified = w[3] == std::to_string(PassCode(w[1]));
    logins.push_back(line);
    Send("# logresp " + w[1] + (verified ? " verified" : " unverified") + ", server " + kName +
         "\r\n");
    if (onLogin) onLogin(*this);
  }

  int listen_ = -1;
  int client_ = -1;
  int port_ = 0;
  long polls_ = 0;
  bool ok_ = false;
  bool loggedIn_ = false;
  bool firstLine_ = false;
  int tries_ = 0;
  std::string in_, out_;
};

}  // namespace kivo::test
