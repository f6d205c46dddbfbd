#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/headless/fake_clock.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/speaker.h"

namespace kivo {

// The window-less display: the framebuffer is the picture, screenshots are
// taken from it; this only counts what was shown.
class HeadlessDisplay : public Display {
 public:
  void Present(const gfx::Screen&) override { ++presents_; }
  bool TakeCloseRequest() override {
    const bool r = closeRequested_;
    closeRequested_ = false;
    return r;
  }
  // A test's stand-in for the operator closing the window.
  void RequestClose() { closeRequested_ = true; }
  int presents() const { return presents_; }

 private:
  int presents_ = 0;
  bool closeRequested_ = false;
};

// A mouse moved by the test or script.
class HeadlessMouse : public Mouse {
 public:
  bool Reset() override { return present_; }
  MouseState Read() override {
    const MouseState m = state_;
    state_.wheel = 0;
    return m;
  }
  void SetPosition(int x, int y) override {
    state_.x = x;
    state_.y = y;
  }
  void Set(int x, int y, int buttons) {
    state_.x = x;
    state_.y = y;
    state_.buttons = buttons;
  }
  // The pointer to x, y and the wheel turned by notches (away from the operator positive).
  void Turn(int x, int y, int notches) {
    state_.x = x;
    state_.y = y;
    state_.wheel += notches;
  }
  void SetPresent(bool present) { present_ = present; }

 private:
  MouseState state_;
  bool present_ = true;
};

struct ToneRecord {
  double frequencyHz;
  double durationTicks;
  bool operator==(const ToneRecord&) const = default;
};

// Records every tone; the queue drains with the clock as real sound would.
class RecordingSpeaker : public Speaker {
 public:
  // keepTones bounds the record for a run that goes on for days: past it the
  // oldest half goes, so the latest tones are always there to read.
  explicit RecordingSpeaker(const Clock& clock, std::size_t keepTones = kKeepEveryTone)
      : clock_(clock), keep_(std::max<std::size_t>(keepTones, 2)) {}
  static constexpr std::size_t kKeepEveryTone = static_cast<std::size_t>(-1);
  void Tone(double frequencyHz, double durationTicks) override;
  double QueuedSeconds() const override;
  const std::vector<ToneRecord>& tones() const { return tones_; }
  void Clear() { tones_.clear(); }

 private:
  const Clock& clock_;
  std::size_t keep_;
  std::vector<ToneRecord> tones_;
  double playingUntil_ = 0;
};

// Keeps printed lines for a test to read.
class RecordingPrinter : public Printer {
 public:
  int PrintLine(std::string_view line) override {
    if (failure_ != 0) return failure_;
    lines_.emplace_back(line);
    return 0;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  // Makes every later print fail with a code (27 out of paper, ...); 0 mends it.
  void SetFailure(int code) { failure_ = code; }

 private:
  std::vector<std::string> lines_;
  int failure_ = 0;
};

// A run without a terminal has no shell to offer.
class HeadlessShell : public Shell {
 public:
  bool Run(std::string& whyNot) override {
    ++calls_;
    whyNot = "No shell: the station runs without a terminal";
    return false;
  }
  int calls() const { return calls_; }

 private:
  int calls_ = 0;
};

// Simulated time: every yield is one 1/18.2 s tick of the fake clock.
class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(FakeClock& clock, uint64_t seed = 0x4b49564f) : clock_(clock), rng_(seed) {}

  void Yield() override;
  void YieldBusy() override { Yield(); }  // one tick a pass, busy or not
  double Random() override;
  bool ShouldStop() const override;
  // A tick never sleeps: simulated time has nothing to wait for.
  void WatchPorts(const Serial*) override {}

  // Stops once the clock has run this many seconds (negative: never).
  void SetRunSeconds(double seconds) { runSeconds_ = seconds; }
  void RequestStop() { stop_ = true; }
  // Called after every tick (screenshots at set times, scenario steps).
  void SetTickHook(std::function<void()> hook) { hook_ = std::move(hook); }
  long yields() const { return yields_; }

 private:
  FakeClock& clock_;
  uint64_t rng_;
  double runSeconds_ = -1;
  bool stop_ = false;
  long yields_ = 0;
  std::function<void()> hook_;
};

}  // namespace kivo
