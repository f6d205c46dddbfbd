#include "platform/web/console_devices.h"

#include <algorithm>

namespace kivo {

MouseState ConsoleMouse::Read() {
  MouseState m = local_.Read();
  // A held click reads as up once before the next comes, so each is a press.
  if (!released_) {
    released_ = true;
    return m;
  }
  if (const auto click = queue_.PopClick()) {
    const int x = std::clamp(click->x, 0, 639);
    const int y = std::clamp(click->y, 0, 349);
    local_.SetPosition(x, y);
    released_ = false;
    return MouseState{x, y, click->buttons & 7};
  }
  return m;
}

}  // namespace kivo
