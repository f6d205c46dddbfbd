#pragma once

#include <chrono>
#include <string>

namespace kivo {

// A TCP connection being made without blocking the station: Start, then
// Poll until it is done or has failed (a refusal, or the time-out).
class TcpConnector {
 public:
  enum class Status { kIdle, kPending, kConnected, kFailed };

  TcpConnector() = default;
  TcpConnector(const TcpConnector&) = delete;
  TcpConnector& operator=(const TcpConnector&) = delete;
  ~TcpConnector();

  Status Start(const std::string& host, const std::string& port, double timeoutSec);
  Status Poll();
  // The connected socket, handed over (the connector forgets it).
  int TakeSocket();
  const std::string& whyNot() const { return whyNot_; }

 private:
  void Fail(const std::string& why);

  Status status_ = Status::kIdle;
  int fd_ = -1;
  std::string host_, port_, whyNot_;
  std::chrono::steady_clock::time_point deadline_;
};

// Connects, waiting at most timeoutSec; 0 and the socket, or a code
// (24 on the time-out, 26 otherwise) and a reason.
int ConnectTcp(const std::string& host, const std::string& port, double timeoutSec, int& fd,
               std::string& whyNot);

// A connected, non-blocking stream socket or device: reads what has
// arrived, writes what it can now and keeps the rest for later.
class StreamFd {
 public:
  explicit StreamFd(int fd = -1) : fd_(fd) {}
  StreamFd(const StreamFd&) = delete;
  StreamFd& operator=(const StreamFd&) = delete;
  ~StreamFd() { Close(); }

  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close();
  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // What one ReadSome takes at most; the rest waits in the kernel.
  static constexpr std::size_t kReadMost = 1 << 20;
  // Appends what has arrived; false once the far end has closed or failed.
  bool ReadSome(std::string& in);
  // Queues bytes and sends what the socket takes now; false when it failed.
  bool Send(std::string_view bytes);
  // Sends queued bytes; false when it failed.
  bool Flush();
  // Bytes queued and not yet sent.
  std::size_t queued() const { return out_.size(); }
  // Why the last read or write failed, e.g. "hung up (input/output error)".
  const std::string& whyFailed() const { return why_; }
  // A socket: send() with MSG_NOSIGNAL, and a read of 0 is the far end closing.
  // A terminal device: write(), and a read of 0 is only "nothing yet"
  // unless the line has hung up.
  bool socket = true;

 private:
  bool Failed(const std::string& why);

  int fd_ = -1;
  std::string out_;
  std::string why_;
};

}  // namespace kivo
