#pragma once

namespace kivo::gfx {
class Screen;
}

namespace kivo {

// Shows what gfx/ has drawn. Drawing itself never goes through here.
class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen's visible page (in its current mode and palette).
  virtual void Present(const gfx::Screen& screen) = 0;
  // True once the operator asked to close the window (asked once per request).
  virtual bool TakeCloseRequest() = 0;
};

}  // namespace kivo
