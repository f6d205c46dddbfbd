#pragma once

#include "core/prompt_wait.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// A running station's work while a prompt waits: every port's lines are
// read, decoded and stored and the periodic pass goes on; the prompt's rows
// keep what the prompt drew, so the operator's typing is undisturbed.
// Until Ready, while the station is still starting, a wait only yields.
class PortsWhilePrompting : public PromptWait {
 public:
  PortsWhilePrompting(State& st, Platform& p) : st_(st), p_(p) {}
  void Ready() { ready_ = true; }
  void Step() override;

 private:
  State& st_;
  Platform& p_;
  bool ready_ = false;
  bool busy_ = false;  // a wait inside the station's own work only yields
  double lastPresent_ = -1;
};

// Sets a station's prompt wait for as long as it lives, then puts back the one before.
class PromptWaitScope {
 public:
  PromptWaitScope(State& st, PromptWait& wait) : st_(st), before_(st.loop.promptWait) {
    st.loop.promptWait = &wait;
  }
  ~PromptWaitScope() { st_.loop.promptWait = before_; }
  PromptWaitScope(const PromptWaitScope&) = delete;
  PromptWaitScope& operator=(const PromptWaitScope&) = delete;

 private:
  State& st_;
  PromptWait* before_;
};

}  // namespace kivo
