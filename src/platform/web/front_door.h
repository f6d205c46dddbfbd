#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace kivo {

struct FrontDoorLimits {
  int perAddress = 64;  // connections open at once from one address
  int total = 512;
  // The whole request head (and a small body) must come within this, however
  // it trickles: a client that sends a byte now and then is cut off.
  std::chrono::milliseconds headDeadline{5000};
  std::size_t maxHead = 32 * 1024;
  std::size_t maxBody = 512;  // a body up to this is waited for before the hand-over
};

// Accepts the web console's connections and reads each request head on one
// thread of its own, all connections at once, so that slow or idle clients
// never hold a worker: a request goes on to a worker only once it has
// arrived whole. Refuses connections beyond the limits with 503 and cuts
// heads that come too slowly (408) or too large (431).
class FrontDoor {
 public:
  // A whole request: the socket (blocking again, the worker's to close) and
  // the bytes read from it so far.
  using HandOver = std::function<void(int fd, std::string readSoFar, std::string remoteAddress)>;

  FrontDoor(FrontDoorLimits limits, HandOver handOver);
  ~FrontDoor();
  FrontDoor(const FrontDoor&) = delete;
  FrontDoor& operator=(const FrontDoor&) = delete;

  // Binds host:port (0: any free port); false with the reason when it cannot.
  bool Listen(const std::string& host, int port, std::string& whyNot);
  int port() const { return port_; }
  int listeningSocket() const { return listenFd_; }
  void Start();
  // Ends the thread and closes every connection not yet handed over.
  void Stop();

 private:
  void Run();

  FrontDoorLimits limits_;
  HandOver handOver_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kivo
