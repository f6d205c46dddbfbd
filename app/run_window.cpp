#include "run_window.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "gfx/screen.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/host.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/real_clock.h"
#include "platform/sdl2/sdl_devices.h"
#include "platform/serial.h"
#include "station/launcher.h"

namespace kivo {
namespace {

constexpr int kYieldWaitMs = 20;

// The --keys script first, then the operator's keys.
class ChainedKeyboard : public Keyboard {
 public:
  ChainedKeyboard(Keyboard& first, Keyboard& second) : first_(first), second_(second) {}
  std::optional<Key> Poll() override {
    if (auto k = first_.Poll()) return k;
    return second_.Poll();
  }
  void Flush() override {
    first_.Flush();
    second_.Flush();
  }

 private:
  Keyboard& first_;
  Keyboard& second_;
};

// Ends the window's sleep when a port has new input: a thread waits on the
// ports' descriptors (edge-triggered, so input the station has not read yet
// does not wake it again and again) and puts an event in SDL's queue.
class PortWaker {
 public:
  PortWaker() {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    event_ = SDL_RegisterEvents(1);
    if (epoll_ < 0 || stop_ < 0 || event_ == static_cast<Uint32>(-1)) return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = stop_;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_, &e) != 0) return;
    thread_ = std::thread([this] { Run(); });
  }
  ~PortWaker() {
    if (thread_.joinable()) {
      const uint64_t one = 1;
      if (write(stop_, &one, sizeof one) < 0) std::perror("kivo: port waker");
      thread_.join();
    }
    if (stop_ >= 0) close(stop_);
    if (epoll_ >= 0) close(epoll_);
  }
  PortWaker(const PortWaker&) = delete;
  PortWaker& operator=(const PortWaker&) = delete;

  // Watches these descriptors from now on. Adding one already watched
  // changes nothing; a port opened again on a reused number is watched anew.
  void Watch(const std::vector<int>& fds) {
    if (!thread_.joinable()) return;
    for (int fd : watched_) {
      if (std::find(fds.begin(), fds.end(), fd) == fds.end())
        epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    }
    for (int fd : fds) {
      epoll_event e{};
      e.events = EPOLLIN | EPOLLET;
      e.data.fd = fd;
      epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);  // EEXIST: watched already
    }
    watched_ = fds;
  }
  // Called after a wait: the next input may post again.
  void Woken() { posted_.store(false); }
  long wakes() const { return wakes_.load(); }

 private:
  void Run() {
    for (;;) {
      epoll_event got[8];
      const int n = epoll_wait(epoll_, got, 8, -1);
      if (n < 0 && errno != EINTR) return;
      bool input = false;
      for (int i = 0; i < n; ++i) {
        if (got[i].data.fd == stop_) return;
        input = true;
      }
      if (input && !posted_.exchange(true)) {
        SDL_Event e{};
        e.type = event_;
        SDL_PushEvent(&e);
        ++wakes_;
      }
    }
  }

  int epoll_ = -1;
  int stop_ = -1;
  Uint32 event_ = 0;
  std::vector<int> watched_;
  std::atomic<bool> posted_{false};
  std::atomic<long> wakes_{0};
  std::thread thread_;
};

// Real time; every yield keeps the window alive and shows what was drawn.
class SdlHost : public Host {
 public:
  SdlHost(PosixHost& inner, SdlWindow& window, const gfx::Screen& screen,
          const ScriptedKeyboard& script)
      : inner_(inner), window_(window), screen_(screen), script_(script) {}
  void WatchPorts(const Serial* ports) override {
    ports_ = ports;
    if (!ports_) waker_.Watch({});
  }
  void Yield() override {
    window_.PumpEvents();
    window_.PresentIfDue(screen_);
    if (ports_) {
      fds_.clear();
      ports_->InputDescriptors(fds_);
      waker_.Watch(fds_);
    }
    // Typed keys still to read: only a short pause, as before.
    if (window_.keysWaiting() || script_.pending() > 0) {
      inner_.Yield();
      return;
    }
    // Else waits for the operator rather than a fixed millisecond: a key or
    // the mouse ends the wait at once, and an idle station wakes fifty times
    // a second instead of a thousand. A serial line takes longer than that
    // to arrive, and every wait of the station is timed by the clock; new
    // input on a port ends the wait too.
    window_.WaitForEvents(kYieldWaitMs);
    waker_.Woken();
  }
  // Busy: no wait, but the window stays alive and shows a frame at its
  // refresh, never more often.
  void YieldBusy() override {
    window_.PumpEvents();
    window_.PresentIfDue(screen_);
    inner_.YieldBusy();
  }
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return inner_.ShouldStop() || window_.closedForGood(); }

 private:
  PosixHost& inner_;
  SdlWindow& window_;
  const gfx::Screen& screen_;
  const ScriptedKeyboard& script_;
  const Serial* ports_ = nullptr;
  std::vector<int> fds_;
  PortWaker waker_;
};

// Over ssh without X forwarding SDL would settle for a driver that shows
// nothing and the set-up questions would be asked of nobody. A driver named
// in SDL_VIDEODRIVER (the tests' dummy) is the operator's own choice.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int RunWindow(const Options& options) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "kivo: no display; use --headless or --serve\n");
    return 26;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "kivo: cannot start the display: %s (try --headless)\n", SDL_GetError());
    return 26;
  }
  int status = 0;
  {
    SdlWindow window;
    std::string why;
    if (!window.Open(options.scale, why, options.fullScreen)) {
      std::fprintf(stderr, "kivo: %s (try --headless)\n", why.c_str());
      SDL_Quit();
      return 26;
    }
    RealClock clock;
    SdlSpeaker speaker(clock);
    gfx::Screen screen;
    PosixHost posixHost(clock);
    posixHost.SetRunSeconds(options.runSeconds);
    ScriptedKeyboard script(clock);
    SdlHost host(posixHost, window, screen, script);
    script.Type(options.keys);  // checked when the options were read
    ChainedKeyboard keys(script, window);
    FrontEnd fe{screen, window, keys, window, speaker, clock, host, true};
    status = RunProgram(options, fe);
  }
  SDL_Quit();
  return status;
}

}  // namespace kivo
