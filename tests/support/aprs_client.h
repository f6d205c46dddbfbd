#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kivo::test {

// A client of an APRS-IS style port on 127.0.0.1, polled by the test: it
// connects, sends its login, and keeps every whole line it was sent.
// receiveBuffer > 0 makes its socket's buffer that small (a slow client
// that never reads fills it soon).
class AprsClient {
 public:
  AprsClient(int port, const std::string& login, int receiveBuffer = 0) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) {
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    Send(login + "\r\n");
  }
  ~AprsClient() { close(fd_); }
  AprsClient(const AprsClient&) = delete;
  AprsClient& operator=(const AprsClient&) = delete;

  bool ok() const { return ok_; }
  bool closed() const { return closed_; }
  void Send(const std::string& bytes) { send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Reads what has come; lines end with CR LF.
  void Poll() {
    char buf[8192];
    for (;;) {
      const ssize_t got = recv(fd_, buf, sizeof buf, 0);
      if (got > 0) {
        in_.append(buf, static_cast<size_t>(got));
        continue;
      }
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed_ = true;
      break;
    }
    for (size_t end; (end = in_.find("\r\n")) != std::string::npos;) {
      lines.push_back(in_.substr(0, end));
      in_.erase(0, end + 2);
    }
  }
  bool Got(const std::string& line) {
    Poll();
    for (const std::string& l : lines) {
      if (l == line) return true;
    }
    return false;
  }
  // Lines that are packets, not "#" comments.
  std::vector<std::string> Packets() const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      if (!l.empty() && l[0] != '#') out.push_back(l);
    }
    return out;
  }

  std::vector<std::string> lines;

 private:
  int fd_ = -1;
  bool ok_ = false;
  bool closed_ = false;
  std::string in_;
};

}  // namespace kivo::test
