#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/serial.h"
#include "platform/web/console_queue.h"
#include "station/map_changes.h"
#include "station/state.h"
#include "station/web_base_layer.h"
#include "station/web_symbols.h"

namespace kivo {

namespace gfx {
class Screen;
}

// Passes every yield on and, like the window, shows what was drawn: each
// changed picture goes to the web console as a PNG, at most every 50 ms;
// when the console asks, it gets snapshots of the tables, so a request is
// answered within one pass (during prompts too).
class ConsoleHost : public Host {
 public:
  ConsoleHost(Host& inner, ConsoleQueue& queue, const State& st, const Serial& serial,
              const gfx::Screen& screen, const Clock& clock, Files& files)
      : inner_(inner),
        queue_(queue),
        st_(st),
        serial_(serial),
        screen_(screen),
        clock_(clock),
        baseLayer_(files) {}
  void Yield() override;
  void YieldBusy() override;
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return inner_.ShouldStop(); }
  void WatchPorts(const Serial* ports) override { inner_.WatchPorts(ports); }
  // Hands the picture over now when it changed.
  void ShowFrame();
  // The answer to one question of the web console, by what it asks about.
  ConsoleQueue::Reply Answer(std::string_view question);

 private:
  Host& inner_;
  ConsoleQueue& queue_;
  const State& st_;
  const Serial& serial_;
  const gfx::Screen& screen_;
  // The console's frame, its asks and its snapshots, after every pass.
  void Serve();

  const Clock& clock_;
  double lastLook_ = -1;
  double lastChanges_ = -1;
  StationChanges changes_;
  BaseLayer baseLayer_;
  SymbolPictures symbols_;
  std::vector<uint8_t> shown_;  // the last picture handed over, with its palette
};

}  // namespace kivo
