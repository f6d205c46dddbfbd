#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace kivo::test {

// A small APRS-IS-style server on 127.0.0.1 for black-box tests, polled from
// the station's clock ticks (no threads): it takes one client at a time,
// answers the login line with "# logresp", sends what the test queues and
// records every line it receives.
class AprsIsServer {
 public:
  // port 0 picks a free one.
  explicit AprsIsServer(int port = 0) {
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
  }
  ~AprsIsServer() {
    CloseClient();
    if (listen_ >= 0) close(listen_);
  }
  AprsIsServer(const AprsIsServer&) = delete;
  AprsIsServer& operator=(const AprsIsServer&) = delete;

  bool ok() const { return ok_; }
  int port() const { return port_; }

  // Answers: false keeps the server silent (it still records).
  bool answerLogin = true;
  std::string banner = "# aprsc 2.1.14-test\r\n";
  // Polls between keep-alive comments (as real servers send every 20 s;
  // one poll is one 1/18.2 s clock tick); 0 sends none.
  int keepAlivePolls = 364;
  // Called for every received line, after the login answer.
  std::function<void(AprsIsServer&, const std::string&)> onLine;
  // Called once after each login was answered.
  std::function<void(AprsIsServer&)> onLogin;

  std::vector<std::string> received;
  std::vector<std::string> logins;
  int connections = 0;

  void Send(const std::string& bytes) { out_ += bytes; }
  bool Sending() const { return !out_.empty(); }
  void CloseClient() {
    if (client_ >= 0) close(client_);
    client_ = -1;
    out_.clear();
    in_.clear();
  }
  bool HasClient() const { return client_ >= 0; }

  void Poll() {
    if (const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); fd >= 0) {
      CloseClient();
      client_ = fd;
      ++connections;
      if (answerLogin) Send(banner);
    }
    if (client_ < 0) return;
    if (answerLogin && keepAlivePolls > 0 && ++polls_ % keepAlivePolls == 0) {
      Send("# aprsc 2.1.14-test keepalive\r\n");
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
      if (line.rfind("user ", 0) == 0) {
        logins.push_back(line);
        if (answerLogin) {
          Send("# logresp " + line.substr(5, line.find(' ', 5) - 5) +
               " verified, server KIVOTEST\r\n");
          if (onLogin) onLogin(*this);
        }
      }
      if (onLine) onLine(*this, line);
      if (client_ < 0) return;
    }
    while (!out_.empty() && client_ >= 0) {
      const ssize_t put = send(client_, out_.data(), out_.size(), MSG_NOSIGNAL);
      if (put <= 0) break;
      out_.erase(0, static_cast<size_t>(put));
    }
  }

  bool Received(const std::string& line) const {
    for (const std::string& r : received) {
      if (r == line) return true;
    }
    return false;
  }
  bool ReceivedStarting(const std::string& head) const {
    for (const std::string& r : received) {
      if (r.rfind(head, 0) == 0) return true;
    }
    return false;
  }

 private:
  int listen_ = -1;
  int client_ = -1;
  int port_ = 0;
  long polls_ = 0;
  bool ok_ = false;
  std::string in_, out_;
};

}  // namespace kivo::test
