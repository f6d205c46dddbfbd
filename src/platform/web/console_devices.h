#pragma once

#include <optional>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/web/console_queue.h"

namespace kivo {

// The station's keyboard with the browser's keys after the local ones.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard(ConsoleQueue& queue, Keyboard& local) : queue_(queue), local_(local) {}
  std::optional<Key> Poll() override {
    if (auto k = local_.Poll()) return k;
    return queue_.PopKey();
  }
  void Flush() override {
    local_.Flush();
    queue_.DropKeys();
  }

 private:
  ConsoleQueue& queue_;
  Keyboard& local_;
};

// The local mouse, moved by the browser's clicks: a click is one reading with
// the buttons down at its place, then they are up again there.
class ConsoleMouse : public Mouse {
 public:
  ConsoleMouse(ConsoleQueue& queue, Mouse& local) : queue_(queue), local_(local) {}
  bool Reset() override { return local_.Reset(); }
  MouseState Read() override;
  void SetPosition(int x, int y) override { local_.SetPosition(x, y); }

 private:
  ConsoleQueue& queue_;
  Mouse& local_;
  bool released_ = true;  // the last click's buttons went up
};

}  // namespace kivo
