#include "station/launcher.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "platform/errors.h"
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
#include "platform/stop_signal.h"
#include "station/dump_state.h"
#include "station/state.h"
#include "station/station.h"

namespace kivo {
namespace {

// Passes every yield on and takes the --screenshot-at pictures when their time has come.
class ScreenshotHost : public Host {
 public:
  ScreenshotHost(Host& inner, const Clock& clock, const gfx::Screen& screen,
                 std::vector<ScreenshotAt> shots)
      : inner_(inner), clock_(clock), screen_(screen), shots_(std::move(shots)) {}

  void Yield() override {
    inner_.Yield();
    TakeDue();
  }
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return inner_.ShouldStop(); }

  void TakeDue() {
    for (ScreenshotAt& s : shots_) {
      if (s.path.empty() || clock_.Elapsed() + 1e-9 < s.seconds) continue;
      if (gfx::WritePng(screen_, screen_.visiblePage(), s.path) != 0) {
        std::fprintf(stderr, "kivo: cannot write the screenshot %s\n", s.path.c_str());
        failed_ = true;
      }
      s.path.clear();
    }
  }
  bool failed() const { return failed_; }

 private:
  Host& inner_;
  const Clock& clock_;
  const gfx::Screen& screen_;
  std::vector<ScreenshotAt> shots_;
  bool failed_ = false;
};

int Fail(const std::string& why, int code) {
  std::fprintf(stderr, "kivo: %s\n", why.c_str());
  return code;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string why;
  if (ParseOptions(args, options, why) != 0) {
    std::fprintf(stderr, "kivo: %s\n", why.c_str());
    return err::kSyntax;
  }
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  return -1;
}

int RunProgram(const Options& o, FrontEnd& fe) {
  InstallStopSignals();
  const std::string home = ChooseHome(o.home);
  std::string why;
  if (const int rc = PrepareHome(home, InstallDataDir(), why)) {
    return Fail("cannot prepare the station home: " + why, rc);
  }
  if (!gfx::Screen::FontsLoaded(&why)) return Fail(why, err::kFileNotFound);

  PosixFiles files(home);
  PortMap map;
  map.Load(files);
  std::unique_ptr<Printer> printer = MakePrinter(files, map, why);
  if (!why.empty()) std::fprintf(stderr, "kivo: %s\n", why.c_str());
  SerialDriver serial(MakePortOpener(files, fe.clock));
  PosixShell terminalShell;
  HeadlessShell noShell;
  Shell& shell = fe.terminalShell ? static_cast<Shell&>(terminalShell) : noShell;
  ScreenshotHost host(fe.host, fe.clock, fe.screen, o.screenshotsAt);

  auto state = std::make_unique<State>();
  Platform platform{fe.screen, fe.display, fe.keyboard, fe.mouse, serial, fe.speaker,
                    fe.clock,  files,      *printer,    shell,    host};
  int status = RunStation(*state, platform, o.stationArgs);
  if (!state->map.fatalMessage.empty())
    std::fprintf(stderr, "kivo: %s\n", state->map.fatalMessage.c_str());
  serial.Close(1);
  serial.Close(2);

  host.TakeDue();
  if (host.failed() && status == 0) status = err::kDeviceIo;
  if (!o.screenshot.empty() &&
      gfx::WritePng(fe.screen, fe.screen.visiblePage(), o.screenshot) != 0) {
    std::fprintf(stderr, "kivo: cannot write the screenshot %s\n", o.screenshot.c_str());
    if (status == 0) status = err::kDeviceIo;
  }
  if (!o.dumpState.empty()) {
    std::ofstream out(o.dumpState, std::ios::binary | std::ios::trunc);
    out << DumpState(*state);
    if (!out.flush()) {
      std::fprintf(stderr, "kivo: cannot write the state dump %s\n", o.dumpState.c_str());
      if (status == 0) status = err::kDeviceIo;
    }
  }
  return status;
}

int RunHeadless(const Options& o) {
  FakeClock fakeClock;
  fakeClock.Set(o.clock);
  RealClock realClock;
  Clock& clock = o.realtime ? static_cast<Clock&>(realClock) : fakeClock;

  HeadlessHost simHost(fakeClock);
  PosixHost realHost(realClock);
  simHost.SetRunSeconds(o.runSeconds);
  realHost.SetRunSeconds(o.runSeconds);
  Host& host = o.realtime ? static_cast<Host&>(realHost) : simHost;

  HeadlessMouse mouse;
  ScriptedKeyboard keys(clock, &mouse);
  std::string why;
  if (!keys.Type(o.keys, &why)) return Fail(why, err::kSyntax);
  RecordingSpeaker speaker(clock);
  HeadlessDisplay display;
  gfx::Screen screen;
  FrontEnd fe{screen, display, keys, mouse, speaker, clock, host, false};
  return RunProgram(o, fe);
}

}  // namespace kivo
