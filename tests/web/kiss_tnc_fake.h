#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "integration/headless_home.h"
#include "platform/kiss/ax25.h"
#include "platform/kiss/kiss_frame.h"
#include "support/loopback.h"

namespace kivo::test {

// A KISS TNC on a loopback TCP port, as Dire Wolf offers one: it takes the
// station's frames and puts on the air only what the test sends.
class KissTncFake {
 public:
  KissTncFake() {
    listener_ = BindLoopback(port_);
    if (listener_ >= 0 && listen(listener_, 1) == 0) thread_ = std::thread([this] { Run(); });
  }
  ~KissTncFake() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    if (listener_ >= 0) close(listener_);
  }
  KissTncFake(const KissTncFake&) = delete;
  KissTncFake& operator=(const KissTncFake&) = delete;

  int port() const { return port_; }
  // "COM1: KISS TCP 127.0.0.1 PORT" for the port map.
  std::string PortLine() const { return "COM1: KISS TCP 127.0.0.1 " + std::to_string(port_); }

  // K1KIV's home with this TNC on COM1.
  void Serve(const HeadlessHome& home) const {
    home.WriteConfig(BostonStation(true, "Messages"));
    home.WriteLines("SYSTEM/PORTS.SYS", {PortLine(), "COM2: NET"});
  }
  // The station's arguments to serve there with transmission on ("C X").
  static std::vector<std::string> ServeArgs(const HeadlessHome& home, const std::string& serve) {
    return {"--home", home.path(), "--serve", serve, "--keys", "{Wait 1}CX"};
  }

  // The monitor lines of the frames the station sent so far.
  std::vector<std::string> Sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  // Waits until a frame the station sent holds the text; its monitor line, or "".
  std::string WaitForSent(const std::string& text, std::chrono::seconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
      for (const std::string& line : Sent())
        if (line.find(text) != std::string::npos) return line;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  // How often the station connected.
  int connections() {
    std::lock_guard lock(mutex_);
    return connections_;
  }
  // Heard on the air: a monitor line as the station would receive it.
  bool Hear(const std::string& monitorLine) {
    kiss::Ax25Frame f;
    if (!kiss::FrameOfMonitorLine(monitorLine, f)) return false;
    const std::string bytes = kiss::KissWrap(kiss::EncodeFrame(f));
    std::lock_guard lock(mutex_);
    return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(bytes.size());
  }

 private:
  void Run() {
    kiss::KissDecoder decoder;
    while (!stop_) {
      if (fd_ < 0) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        const int fd = accept(listener_, nullptr, nullptr);
        std::lock_guard lock(mutex_);
        fd_ = fd;
        if (fd >= 0) ++connections_;
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[2048];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        std::lock_guard lock(mutex_);
        close(fd_);
        fd_ = -1;
        continue;
      }
      std::vector<kiss::KissFrame> frames;
      decoder.Feed(std::string_view(buf, static_cast<std::size_t>(n)), frames);
      for (const kiss::KissFrame& k : frames) {
        kiss::Ax25Frame f;
        if (k.command != 0 || !kiss::DecodeFrame(k.data, f)) continue;
        std::lock_guard lock(mutex_);
        sent_.push_back(kiss::MonitorLine(f));
      }
    }
  }

  int port_ = 0;
  int listener_ = -1;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> sent_;
  int connections_ = 0;
};

}  // namespace kivo::test
