#pragma once

namespace kivo {

struct MouseState {
  int x = 0;        // 0..639
  int y = 0;        // 0..349 (or 0..199)
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int wheel = 0;    // notches turned since the last read, away from the operator positive
};

class Mouse {
 public:
  virtual ~Mouse() = default;
  // Resets the driver; true when a mouse is present.
  virtual bool Reset() = 0;
  // Position in screen coordinates, the buttons held now and the wheel turned since the last read.
  virtual MouseState Read() = 0;
  // Moves the pointer.
  virtual void SetPosition(int x, int y) = 0;
};

}  // namespace kivo
