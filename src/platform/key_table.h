#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace kivo {

// Keys as a window toolkit names them, before they become PC keyboard texts.
// Letters and digits are contiguous so they can be computed.
enum class KeyId : uint8_t {
  kNone,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  k0,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  kEnter,
  kEsc,
  kBksp,
  kTab,
  kSpace,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
};

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The PC key for a key pressed with modifiers, for everything that is not
// plain printable text (that comes from PrintableKey). Empty when the PC
// keyboard gives nothing for it (a lone Shift-letter is text, not a key here).
std::optional<Key> TranslateKey(KeyId id, KeyMods mods);

// A printable character typed as text.
inline Key PrintableKey(char c) {
  return Key{static_cast<uint8_t>(c), 0};
}

// Key names of the scripted-key notation: "Enter", "F1", "Ctrl-PgUp", "Alt-X",
// "Ctrl-A", "Shift-Tab"... Empty when the name is unknown.
std::optional<Key> KeyFromName(std::string_view name);

// One step of a key script: a key, a pause of simulated seconds, or a move
// of the mouse.
struct KeyStep {
  Key key;
  double waitSec = 0;  // > 0: a {Wait N} step, key unused
  bool isMouse = false;
  MouseState mouse;  // a {Mouse X Y BUTTONS} step, or {Wheel X Y NOTCHES} (wheel not 0)

  static KeyStep Press(Key k) {
    KeyStep s;
    s.key = k;
    return s;
  }
  static KeyStep Pause(double seconds) {
    KeyStep s;
    s.waitSec = seconds;
    return s;
  }
};

// Parses the notation "abc{Enter}{F1}{Wait 2}{Mouse 320 175 1}{{"; false and
// a reason on an unknown name.
bool ParseKeyScript(std::string_view text, std::vector<KeyStep>& steps, std::string& whyNot);

}  // namespace kivo
