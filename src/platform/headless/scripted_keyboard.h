#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/key_table.h"
#include "platform/keyboard.h"

namespace kivo {

// Keys typed by a script, one per read; {Wait N} holds the next key until N
// seconds of the clock have passed; {Mouse X Y B} moves the scripted mouse
// and {Wheel X Y N} turns its wheel there when the script reaches it.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(const Clock& clock, HeadlessMouse* mouse = nullptr)
      : clock_(clock), mouse_(mouse) {}

  std::optional<Key> Poll() override;
  // Throws nothing away: a script's keys are typed only as they are read, so
  // none is waiting yet (a flush at start-up must not eat the whole script).
  void Flush() override {}

  // Queues keys in the notation "N0CALL{Enter}{F1}{Wait 2}{Alt-X}"; false and a reason on bad
  // notation.
  bool Type(std::string_view script, std::string* whyNot = nullptr);
  void Push(Key key) { steps_.push_back(KeyStep::Press(key)); }
  // Keys (and pauses) not yet delivered.
  size_t pending() const { return steps_.size(); }

 private:
  const Clock& clock_;
  HeadlessMouse* mouse_;
  std::deque<KeyStep> steps_;
  bool waiting_ = false;
  double waitUntil_ = 0;
};

}  // namespace kivo
