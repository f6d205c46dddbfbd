#include "run_window.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "gfx/screen.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/host.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/real_clock.h"
#include "platform/sdl2/sdl_devices.h"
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

// Real time; every yield keeps the window alive and shows what was drawn.
class SdlHost : public Host {
 public:
  SdlHost(PosixHost& inner, SdlWindow& window, const gfx::Screen& screen,
          const ScriptedKeyboard& script)
      : inner_(inner), window_(window), screen_(screen), script_(script) {}
  void Yield() override {
    window_.PumpEvents();
    window_.PresentIfDue(screen_);
    // Typed keys still to read: only a short pause, as before.
    if (window_.keysWaiting() || script_.pending() > 0) {
      inner_.Yield();
      return;
    }
    // Else waits for the operator rather than a fixed millisecond: a key or
    // the mouse ends the wait at once, and an idle station wakes fifty times
    // a second instead of a thousand. A serial line takes longer than that
    // to arrive, and every wait of the station is timed by the clock.
    window_.WaitForEvents(kYieldWaitMs);
  }
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return inner_.ShouldStop() || window_.closedForGood(); }

 private:
  PosixHost& inner_;
  SdlWindow& window_;
  const gfx::Screen& screen_;
  const ScriptedKeyboard& script_;
};

}  // namespace

int RunWindow(const Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "kivo: cannot start the display: %s (try --headless)\n", SDL_GetError());
    return 26;
  }
  int status = 0;
  {
    SdlWindow window;
    std::string why;
    if (!window.Open(options.scale, why)) {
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
