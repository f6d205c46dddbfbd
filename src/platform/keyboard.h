#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kivo {

// One key as a PC keyboard delivers it: ascii == 0 for extended keys, which
// are then told apart by their scan code (F1 59, Up 72, Alt-X 45, ...).
struct Key {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

// The key text the station works with: one character, or "\0" + scan code.
inline std::string KeyText(Key k) {
  if (k.ascii != 0) return std::string(1, static_cast<char>(k.ascii));
  return std::string{'\0', static_cast<char>(k.scan)};
}

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Next waiting key, without blocking.
  virtual std::optional<Key> Poll() = 0;
  // Throws away every waiting key.
  virtual void Flush() = 0;
};

}  // namespace kivo
