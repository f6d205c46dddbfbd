#include "platform/web/front_door.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string_view>

namespace kivo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 100;  // how often deadlines are looked at

struct Pending {
  int fd = -1;
  std::string address;
  std::string bytes;
  Clock::time_point deadline;
};

void SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return;
  fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// A last word to a client being turned away; whatever does not fit is lost.
void Refuse(int fd, std::string_view status) {
  const std::string answer =
      "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  [[maybe_unused]] const ssize_t n = send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
  close(fd);
}

std::string AddressOf(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  } else if (a.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
  }
  return text;
}

// The value of Content-Length in a request head, 0 when there is none.
std::size_t ContentLength(std::string_view head) {
  constexpr std::string_view kName = "\r\ncontent-length:";
  for (std::size_t i = 0; i + kName.size() <= head.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < kName.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(head[i + k])) == kName[k];
    }
    if (!same) continue;
    std::size_t at = i + kName.size(), n = 0;
    while (at < head.size() && head[at] == ' ') ++at;
    while (at < head.size() && std::isdigit(static_cast<unsigned char>(head[at])) &&
           n < (std::size_t{1} << 40)) {
      n = n * 10 + static_cast<std::size_t>(head[at++] - '0');
    }
    return n;
  }
  return 0;
}

// Whether the request has come whole: its head, and a body the workers
// would otherwise wait for.
bool Complete(const std::string& bytes, std::size_t maxBody) {
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  const std::size_t body = ContentLength(std::string_view(bytes).substr(0, end + 2));
  return body > maxBody || bytes.size() >= end + 4 + body;
}

}  // namespace

FrontDoor::FrontDoor(FrontDoorLimits limits, HandOver handOver)
    : limits_(limits), handOver_(std::move(handOver)) {}

FrontDoor::~FrontDoor() {
  Stop();
  if (listenFd_ >= 0) close(listenFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool FrontDoor::Listen(const std::string& host, int port, std::string& whyNot) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    whyNot = "cannot listen on " + host + ":" + service + " (no such address)";
    return false;
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 128) == 0) {
      sockaddr_storage bound{};
      socklen_t len = sizeof bound;
      getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
      port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                : reinterpret_cast<sockaddr_in&>(bound).sin_port);
      listenFd_ = fd;
      break;
    }
    close(fd);
  }
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (listenFd_ < 0 || wakeFd_ < 0) {
    whyNot = "cannot listen on " + host + ":" + service;
    return false;
  }
  return true;
}

void FrontDoor::Start() {
  if (listenFd_ < 0 || thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void FrontDoor::Stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
  thread_.join();
}

void FrontDoor::Run() {
  const int ep = epoll_create1(EPOLL_CLOEXEC);
  if (ep < 0) return;
  auto watch = [ep](int fd) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e);
  };
  watch(listenFd_);
  watch(wakeFd_);
  std::map<int, Pending> pending;
  std::map<std::string, int> perAddress;
  auto drop = [&](std::map<int, Pending>::iterator it) {
    epoll_ctl(ep, EPOLL_CTL_DEL, it->first, nullptr);
    if (--perAddress[it->second.address] <= 0) perAddress.erase(it->second.address);
    return pending.erase(it);
  };
  epoll_event events[64];
  while (!stopping_.load()) {
    const int n = epoll_wait(ep, events, 64, kTickMs);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wakeFd_) continue;
      if (fd == listenFd_) {
        for (;;) {
          sockaddr_storage from{};
          socklen_t len = sizeof from;
          const int c = accept4(listenFd_, reinterpret_cast<sockaddr*>(&from), &len,
                                SOCK_CLOEXEC | SOCK_NONBLOCK);
          if (c < 0) break;
          const std::string address = AddressOf(from);
          if (static_cast<int>(pending.size()) >= limits_.total ||
              perAddress[address] >= limits_.perAddress) {
            if (perAddress[address] == 0) perAddress.erase(address);
            Refuse(c, "503 Service Unavailable");
            continue;
          }
          ++perAddress[address];
          pending[c] = Pending{c, address, {}, Clock::now() + limits_.headDeadline};
          watch(c);
        }
        continue;
      }
      auto it = pending.find(fd);
      if (it == pending.end()) continue;
      char buf[4096];
      bool closed = false;
      for (;;) {
        const ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got > 0) {
          it->second.bytes.append(buf, static_cast<std::size_t>(got));
          if (it->second.bytes.size() > limits_.maxHead) break;
          continue;
        }
        closed = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
      }
      Pending& p = it->second;
      if (Complete(p.bytes, limits_.maxBody)) {
        const int c = p.fd;
        std::string address = p.address, bytes = std::move(p.bytes);
        drop(it);
        SetBlocking(c, true);
        handOver_(c, std::move(bytes), std::move(address));
      } else if (p.bytes.size() > limits_.maxHead) {
        const int c = p.fd;
        drop(it);
        Refuse(c, "431 Request Header Fields Too Large");
      } else if (closed) {
        const int c = p.fd;
        drop(it);
        close(c);
      }
    }
    const Clock::time_point now = Clock::now();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->second.deadline > now) {
        ++it;
        continue;
      }
      const int c = it->first;
      it = drop(it);
      Refuse(c, "408 Request Timeout");
    }
  }
  for (auto& [fd, p] : pending) close(fd);
  close(ep);
}

}  // namespace kivo
