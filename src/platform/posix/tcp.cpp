#include "platform/posix/tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/errors.h"

namespace kivo {
namespace {

// "Input/output error" reads in a notice as "input/output error".
std::string LowerReason(int e) {
  std::string why = std::strerror(e);
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z')
    why[0] = static_cast<char>(why[0] - 'A' + 'a');
  return why;
}

}  // namespace

TcpConnector::~TcpConnector() {
  if (fd_ >= 0) close(fd_);
}

void TcpConnector::Fail(const std::string& why) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  whyNot_ = why;
  status_ = Status::kFailed;
}

TcpConnector::Status TcpConnector::Start(const std::string& host, const std::string& port,
                                         double timeoutSec) {
  // Dropping the socket of an earlier attempt lets one connector be started again.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  host_ = host;
  port_ = port;
  whyNot_.clear();
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::milliseconds(static_cast<long>(timeoutSec * 1000));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    Fail("cannot find " + host + ":" + port + " (" + gai_strerror(rc) + ")");
    return status_;
  }
  const addrinfo* a = found;
  fd_ = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
  if (fd_ < 0) {
    freeaddrinfo(found);
    Fail(std::string("no socket: ") + std::strerror(errno));
    return status_;
  }
  const int rc = connect(fd_, a->ai_addr, a->ai_addrlen);
  // Saved at once, because freeaddrinfo may change errno.
  const int e = errno;
  freeaddrinfo(found);
  if (rc == 0) {
    status_ = Status::kConnected;
  } else if (e == EINPROGRESS) {
    status_ = Status::kPending;
  } else {
    Fail("cannot connect to " + host + ":" + port + " (" + std::strerror(e) + ")");
  }
  return status_;
}

TcpConnector::Status TcpConnector::Poll() {
  if (status_ != Status::kPending) return status_;
  pollfd p{fd_, POLLOUT, 0};
  // A zero wait keeps this from blocking. The socket turns writable when the attempt ends either
  // way, so SO_ERROR must tell success from refusal.
  if (poll(&p, 1, 0) > 0) {
    int e = 0;
    socklen_t len = sizeof e;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &e, &len);
    if (e == 0) {
      status_ = Status::kConnected;
      const int one = 1;
      setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    } else {
      Fail("cannot connect to " + host_ + ":" + port_ + " (" + std::strerror(e) + ")");
    }
  } else if (std::chrono::steady_clock::now() >= deadline_) {
    Fail("no answer from " + host_ + ":" + port_ + " (timed out)");
  }
  return status_;
}

// Gives -1 unless connected. Ownership passes to the caller; a socket still pending stays with the
// connector, whose destructor closes it.
int TcpConnector::TakeSocket() {
  const int fd = status_ == Status::kConnected ? fd_ : -1;
  if (fd >= 0) fd_ = -1;
  status_ = Status::kIdle;
  return fd;
}

int ConnectTcp(const std::string& host, const std::string& port, double timeoutSec, int& fd,
               std::string& whyNot) {
  TcpConnector c;
  TcpConnector::Status s = c.Start(host, port, timeoutSec);
  while (s == TcpConnector::Status::kPending) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    s = c.Poll();
  }
  if (s != TcpConnector::Status::kConnected) {
    whyNot = c.whyNot();
    // The code is picked from the wording of the reason, so rewording the time-out message in Poll
    // would change what is returned. The system's own "Connection timed out" counts too.
    return whyNot.find("timed out") != std::string::npos ? err::kDeviceTimeout
                                                         : err::kDeviceUnavailable;
  }
  fd = c.TakeSocket();
  return err::kNone;
}

// Discards the queue, so a caller that wants the unsent count must read queued() first, as
// StreamBackend does. The failure reason is kept.
void StreamFd::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  out_.clear();
}

bool StreamFd::Failed(const std::string& why) {
  why_ = why;
  return false;
}

bool StreamFd::ReadSome(std::string& in) {
  if (fd_ < 0) return false;
  // A device read of 0 is "nothing yet" (no minimum count, no time-out set)
  // and also what a hung-up terminal gives: only poll tells them apart.
  bool hungUp = false;
  if (!socket) {
    pollfd p{fd_, POLLIN, 0};
    hungUp = poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
  // In large pieces: a fast feed is taken in a few calls rather than one
  // per page.
  char buf[64 * 1024];
  for (std::size_t taken = 0; taken < kReadMost;) {
    const ssize_t got = socket ? recv(fd_, buf, sizeof buf, 0) : read(fd_, buf, sizeof buf);
    if (got > 0) {
      in.append(buf, static_cast<size_t>(got));
      taken += static_cast<size_t>(got);
      continue;
    }
    if (got == 0 && !socket) return hungUp ? Failed("hung up") : true;
    if (got == 0) return Failed("closed by the far end");
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    if (errno == EINTR) continue;
    return Failed(std::string("hung up (") + LowerReason(errno) + ")");
  }
  return true;
}

bool StreamFd::Send(std::string_view bytes) {
  if (fd_ < 0) return false;
  // New bytes go behind those already queued, which keeps the order when an earlier send was cut
  // short.
  out_.append(bytes);
  return Flush();
}

// Stops without failing when the descriptor takes no more, leaving the rest for a later call. The
// queue is then cut to 1048576 bytes from the front: with 1048600 waiting, the oldest 24 are lost.
bool StreamFd::Flush() {
  if (fd_ < 0) return false;
  while (!out_.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by default
    // would end the process.
    const ssize_t put = socket ? send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL)
                               : write(fd_, out_.data(), out_.size());
    if (put > 0) {
      out_.erase(0, static_cast<size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return Failed(std::string("hung up (") + LowerReason(put < 0 ? errno : EIO) + ")");
  }
  // Bound what waits for a stalled peer, as a real line would drop it.
  if (out_.size() > (1u << 20)) out_.erase(0, out_.size() - (1u << 20));
  return true;
}

}  // namespace kivo
