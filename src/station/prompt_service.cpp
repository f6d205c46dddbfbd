#include "station/prompt_service.h"

#include <algorithm>

#include "core/error_trap.h"
#include "gfx/screen.h"
#include "station/main_loop.h"

namespace kivo {
namespace {

constexpr double kPresentSpacingSec = 0.1;

// The bottom three rows: the line entry, the prompt line and the one-key menu.
struct PromptRows {
  int top = 0;
  int bottom = 0;
};

PromptRows RowsOf(const State& st) {
  const int first = std::max(1, st.screen.textRows - 2);
  return {static_cast<int>((first - 1) * st.screen.rowHeight),
          static_cast<int>(st.screen.textRows * st.screen.rowHeight) - 1};
}

// Puts back what the rows held before the station's work drew over them.
// Until received lines only mark what needs drawing, this keeps the prompt whole.
void PutBack(gfx::Screen& screen, const PromptRows& rows, const gfx::Sprite& before) {
  gfx::Sprite now = screen.Get(0, rows.top, gfx::kWidth - 1, rows.bottom);
  if (now.pixels.size() != before.pixels.size()) return;
  bool changed = false;
  for (std::size_t i = 0; i < now.pixels.size(); ++i) {
    now.pixels[i] ^= before.pixels[i];
    changed = changed || now.pixels[i] != 0;
  }
  if (changed) screen.PutXor(0, rows.top, now);
}

// The host for the station's work during a prompt: whenever that work
// yields (a TNC pause in a beacon), the prompt's rows are whole again.
class PromptKeepingHost : public Host {
 public:
  PromptKeepingHost(Host& host, gfx::Screen& screen, const PromptRows& rows,
                    const gfx::Sprite& kept)
      : host_(host), screen_(screen), rows_(rows), kept_(kept) {}
  void Yield() override {
    PutBack(screen_, rows_, kept_);
    host_.Yield();
  }
  void YieldBusy() override {
    PutBack(screen_, rows_, kept_);
    host_.YieldBusy();
  }
  double Random() override { return host_.Random(); }
  bool ShouldStop() const override { return host_.ShouldStop(); }
  void WatchPorts(const Serial* ports) override { host_.WatchPorts(ports); }

 private:
  Host& host_;
  gfx::Screen& screen_;
  const PromptRows& rows_;
  const gfx::Sprite& kept_;
};

// The keys belong to the prompt: the station's work (a map drawing that
// stops for a key) finds none, and they wait for the prompt.
class KeysForThePrompt : public Keyboard {
 public:
  std::optional<Key> Poll() override { return std::nullopt; }
  void Flush() override {}  // they are the prompt's to take, not the work's to throw away
};

}  // namespace

void PortsWhilePrompting::Step() {
  if (!ready_ || busy_) {
    p_.host.Yield();
    return;
  }
  busy_ = true;
  const PromptRows rows = RowsOf(st_);
  const gfx::Sprite before = p_.screen.Get(0, rows.top, gfx::kWidth - 1, rows.bottom);
  const std::string lineBuffer = st_.loop.lineBuffer;
  PromptKeepingHost host(p_.host, p_.screen, rows, before);
  KeysForThePrompt keys;
  Platform p{p_.screen, p_.display, keys,       p_.mouse, p_.serial, p_.speaker,
             p_.clock,  p_.files,   p_.printer, p_.shell, host};
  try {
    PortsPass(st_, p);
  } catch (const RestartLoop&) {
    // The error report was shown and answered; the prompt goes on.
  }
  st_.loop.lineBuffer = lineBuffer;
  PutBack(p_.screen, rows, before);
  busy_ = false;
  const double now = p_.clock.Elapsed();
  if (lastPresent_ < 0 || now - lastPresent_ >= kPresentSpacingSec) {
    p_.display.Present(p_.screen);
    lastPresent_ = now;
  }
  p_.host.Yield();
}

}  // namespace kivo
