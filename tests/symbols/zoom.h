#pragma once

#include <cstdlib>
#include <string>

#include "gfx/png.h"
#include "gfx/screen.h"

namespace kivo::test {

// With KIVO_ZOOM_DIR set, writes a rectangle of the screen enlarged n times
// as DIR/NAME.png, for a person to look at the pictures closely.
inline void WriteZoomed(const gfx::Screen& scr, const std::string& name, int x, int y, int w, int h,
                        int n) {
  const char* dir = std::getenv("KIVO_ZOOM_DIR");
  if (dir == nullptr || *dir == '\0') return;
  gfx::IndexedImage src = gfx::Capture(scr, scr.activePage(), x, y, w, h);
  gfx::IndexedImage big;
  big.width = src.width * n;
  big.height = src.height * n;
  big.palette = src.palette;
  big.pixels.resize(static_cast<size_t>(big.width) * static_cast<size_t>(big.height));
  for (int yy = 0; yy < big.height; ++yy) {
    for (int xx = 0; xx < big.width; ++xx) {
      big.pixels[static_cast<size_t>(yy) * static_cast<size_t>(big.width) +
                 static_cast<size_t>(xx)] =
          src.pixels[static_cast<size_t>(yy / n) * static_cast<size_t>(src.width) +
                     static_cast<size_t>(xx / n)];
    }
  }
  gfx::WritePng(big, std::string(dir) + "/" + name + ".png");
}

}  // namespace kivo::test
