#include "platform/posix/client_listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace kivo {
namespace {

// What the kernel keeps for a client that does not read: small, so a
// stalled one is noticed by its queue soon.
constexpr int kSocketBuffer = 16 * 1024;

}  // namespace

int OpenClientListener(const std::string& hostPort, std::unique_ptr<ClientPort>& out,
                       std::string& whyNot) {
  const std::size_t colon = hostPort.rfind(':');
  const std::string host = colon == std::string::npos ? "127.0.0.1" : hostPort.substr(0, colon);
  const std::string port = colon == std::string::npos ? hostPort : hostPort.substr(colon + 1);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    whyNot = "APRS-IS port " + hostPort + ": " + gai_strerror(rc);
    return err::kDeviceUnavailable;
  }
  int fd = -1;
  std::string why = "no address";
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 8) != 0) {
      why = std::strerror(errno);
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) {
    whyNot = "APRS-IS port " + hostPort + ": " + why;
    return err::kDeviceUnavailable;
  }
  // Port 0 takes any free one: the address says which.
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  char boundPort[NI_MAXSERV] = "";
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len) != 0 ||
      getnameinfo(reinterpret_cast<sockaddr*>(&bound), len, nullptr, 0, boundPort, sizeof boundPort,
                  NI_NUMERICSERV) != 0) {
    std::snprintf(boundPort, sizeof boundPort, "%s", port.c_str());
  }
  out = std::make_unique<ClientListener>(fd, host + ":" + boundPort);
  return err::kNone;
}

ClientListener::ClientListener(int listenFd, std::string address)
    : listen_(listenFd), address_(std::move(address)) {}

ClientListener::~ClientListener() {
  for (Client& c : clients_) close(c.fd);
  if (listen_ >= 0) close(listen_);
}

ClientListener::Client* ClientListener::Find(int id) {
  for (Client& c : clients_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void ClientListener::Drop(std::size_t index, const std::string& why) {
  events_.push_back(ClientEvent{ClientEvent::Kind::kClosed, clients_[index].id, why});
  close(clients_[index].fd);
  clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ClientListener::Flush(Client& c) {
  while (!c.out.empty()) {
    const ssize_t put = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
      c.out.erase(0, static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    return false;
  }
  return true;
}

void ClientListener::Pump() {
  for (;;) {
    const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (static_cast<int>(clients_.size()) >= kMaxClients) {
      const char full[] = "# server full\r\n";
      send(fd, full, sizeof full - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      close(fd);
      continue;
    }
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
    // Each line goes when it is due, not when enough of them piled up.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    clients_.push_back(Client{nextId_++, fd, {}, {}});
    events_.push_back(ClientEvent{ClientEvent::Kind::kConnected, clients_.back().id, {}});
  }
  for (std::size_t i = 0; i < clients_.size();) {
    Client& c = clients_[i];
    char buf[4096];
    bool gone = false;
    for (;;) {
      const ssize_t got = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
      if (got > 0) {
        c.in.append(buf, static_cast<std::size_t>(got));
        continue;
      }
      gone = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
      break;
    }
    // Lines end with CR, LF or both; an endless line is no client of ours.
    for (std::size_t end; (end = c.in.find_first_of("\r\n")) != std::string::npos;) {
      if (end > 0)
        events_.push_back(ClientEvent{ClientEvent::Kind::kLine, c.id, c.in.substr(0, end)});
      c.in.erase(0, end + 1);
    }
    if (c.in.size() > kLongestLine) {
      Drop(i, "line too long");
      continue;
    }
    if (gone) {
      Drop(i, "closed");
      continue;
    }
    if (!Flush(c)) {
      Drop(i, "send failed");
      continue;
    }
    ++i;
  }
}

bool ClientListener::TakeEvent(ClientEvent& e) {
  if (events_.empty()) Pump();
  if (events_.empty()) return false;
  e = std::move(events_.front());
  events_.pop_front();
  return true;
}

void ClientListener::Send(int id, std::string_view bytes) {
  Client* c = Find(id);
  if (c == nullptr) return;
  c->out.append(bytes);
  const bool ok = Flush(*c);
  if (ok && c->out.size() <= kQueueLimit) return;
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i].id != id) continue;
    Drop(i, ok ? "too slow: its output queue is full" : "send failed");
    return;
  }
}

void ClientListener::Close(int id) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    if (clients_[i].id != id) continue;
    close(clients_[i].fd);
    clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace kivo
