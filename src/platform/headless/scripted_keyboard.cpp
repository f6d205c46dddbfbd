#include "platform/headless/scripted_keyboard.h"

#include <vector>

namespace kivo {

std::optional<Key> ScriptedKeyboard::Poll() {
  while (!steps_.empty() && (steps_.front().waitSec > 0 || steps_.front().isMouse)) {
    if (steps_.front().isMouse) {
      const MouseState m = steps_.front().mouse;
      if (mouse_ && m.wheel != 0) {
        mouse_->Turn(m.x, m.y, m.wheel);
      } else if (mouse_) {
        mouse_->Set(m.x, m.y, m.buttons);
      }
      steps_.pop_front();
      continue;
    }
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = clock_.Elapsed() + steps_.front().waitSec;
    }
    if (clock_.Elapsed() < waitUntil_) return std::nullopt;
    waiting_ = false;
    steps_.pop_front();
  }
  if (steps_.empty()) return std::nullopt;
  const Key k = steps_.front().key;
  steps_.pop_front();
  return k;
}

bool ScriptedKeyboard::Type(std::string_view script, std::string* whyNot) {
  std::vector<KeyStep> steps;
  std::string why;
  if (!ParseKeyScript(script, steps, why)) {
    if (whyNot) *whyNot = why;
    return false;
  }
  // Reached only when the whole script parsed, so a bad one queues nothing.
  steps_.insert(steps_.end(), steps.begin(), steps.end());
  return true;
}

}  // namespace kivo
