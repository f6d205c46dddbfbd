// kivo_first_frame HOME [--realtime]: starts the station as the window
// does (whatever was drawn is shown at a yield, 33 ms apart) on headless
// devices, and prints, in milliseconds, when the first frame showing the
// map was presented, then stops. Measured from main() and, when the caller
// sets KIVO_T0_NS (CLOCK_REALTIME nanoseconds taken just before starting
// this program), from that moment too.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "gfx/screen.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/home.h"
#include "platform/platform.h"
#include "platform/port_map.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/real_clock.h"
#include "platform/serial_driver.h"
#include "station/state.h"
#include "station/station.h"

namespace {

double NowMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Notes the first frame presented while the map is the page shown.
class FrameWatch : public kivo::Display {
 public:
  explicit FrameWatch(const kivo::State& st) : st_(st) {}
  void Present(const kivo::gfx::Screen&) override {
    if (firstMapMs_ < 0 && st_.map.showingMap && st_.screen.currentPage == "MAP") {
      firstMapMs_ = NowMs(CLOCK_MONOTONIC);
      firstMapRealMs_ = NowMs(CLOCK_REALTIME);
    }
  }
  bool TakeCloseRequest() override { return false; }
  double firstMapMs() const { return firstMapMs_; }
  double firstMapRealMs() const { return firstMapRealMs_; }

 private:
  const kivo::State& st_;
  double firstMapMs_ = -1;
  double firstMapRealMs_ = -1;
};

// Stops the run once the frame was seen (or after a while without one).
template <typename Inner>
class StopAtFrame : public kivo::Host {
 public:
  StopAtFrame(Inner& inner, const FrameWatch& watch) : inner_(inner), watch_(watch) {}
  void Yield() override {
    if (present_) present_();
    inner_.Yield();
    if (trace_) trace_();
  }
  void YieldBusy() override {
    if (present_) present_();
    inner_.YieldBusy();
    if (trace_) trace_();
  }
  std::function<void()> present_;  // the window shows what was drawn at every yield
  std::function<void()> trace_;
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return watch_.firstMapMs() >= 0 || inner_.ShouldStop(); }
  void WatchPorts(const kivo::Serial* ports) override { inner_.WatchPorts(ports); }

 private:
  Inner& inner_;
  const FrameWatch& watch_;
};

}  // namespace

int main(int argc, char** argv) {
  const double startMs = NowMs(CLOCK_MONOTONIC);
  if (argc < 2) {
    std::fprintf(stderr, "usage: kivo_first_frame HOME [--realtime]\n");
    return 2;
  }
  const std::string home = argv[1];
  const bool realtime = argc > 2 && std::strcmp(argv[2], "--realtime") == 0;
  std::string why;
  if (kivo::PrepareHome(home, kivo::InstallDataDir(), why) != 0 ||
      !kivo::gfx::Screen::FontsLoaded(&why)) {
    std::fprintf(stderr, "kivo_first_frame: %s\n", why.c_str());
    return 1;
  }

  kivo::FakeClock fakeClock;
  kivo::RealClock realClock;
  kivo::Clock& clock = realtime ? static_cast<kivo::Clock&>(realClock) : fakeClock;
  kivo::HeadlessHost simHost(fakeClock);
  kivo::PosixHost realHost(realClock);
  simHost.SetRunSeconds(30);
  realHost.SetRunSeconds(30);

  kivo::PosixFiles files(home);
  kivo::PortMap map;
  map.Load(files);
  std::string printerWhy;
  std::unique_ptr<kivo::Printer> printer = kivo::MakePrinter(files, map, printerWhy);
  kivo::SerialDriver serial(kivo::MakePortOpener(files, clock));
  kivo::HeadlessShell shell;
  kivo::HeadlessMouse mouse;
  kivo::ScriptedKeyboard keys(clock, &mouse);
  kivo::RecordingSpeaker speaker(clock);
  kivo::gfx::Screen screen;

  auto state = std::make_unique<kivo::State>();
  FrameWatch display(*state);
  StopAtFrame<kivo::HeadlessHost> simStop(simHost, display);
  StopAtFrame<kivo::PosixHost> realStop(realHost, display);
  kivo::Host& host = realtime ? static_cast<kivo::Host&>(realStop) : simStop;
  kivo::Platform platform{screen, display, keys,     mouse, serial, speaker,
                          clock,  files,   *printer, shell, host};
  // As the window does: whatever was drawn is shown at a yield, 33 ms apart.
  double lastPresentMs = -1;
  auto presentIfDue = [&] {
    const double now = NowMs(CLOCK_MONOTONIC);
    if (now - lastPresentMs <= 33) return;
    display.Present(screen);
    lastPresentMs = now;
  };
  simStop.present_ = presentIfDue;
  realStop.present_ = presentIfDue;
  if (std::getenv("KIVO_FF_DEBUG")) {
    auto trace = [&, last = std::string()]() mutable {
      std::string now = state->error.traceText + " | " + state->error.fileName + " | " +
                        state->screen.currentPage;
      if (now != last) std::fprintf(stderr, "%.2f %s\n", clock.Elapsed(), now.c_str());
      last = now;
    };
    simStop.trace_ = trace;
    realStop.trace_ = trace;
  }
  kivo::RunStation(*state, platform, {});
  serial.Close(1);
  serial.Close(2);

  if (display.firstMapMs() < 0) {
    std::fprintf(stderr, "kivo_first_frame: no map frame within 30 s\n");
    return 1;
  }
  std::printf("first_map_frame_ms_from_main %.2f\n", display.firstMapMs() - startMs);
  if (const char* t0 = std::getenv("KIVO_T0_NS"); t0 && *t0) {
    const double t0Ms = std::strtod(t0, nullptr) / 1e6;
    std::printf("first_map_frame_ms_from_exec %.2f\n", display.firstMapRealMs() - t0Ms);
  }
  return 0;
}
