#pragma once

#include <string>

#include "gfx/screen.h"

namespace kivo::test {

// True when row 1 shows text from the left edge in a colour (as the port
// notices stand): printing it there again changes no pixel under it.
inline bool RowOneShows(const gfx::Screen& screen, const std::string& text, int colour = 15) {
  gfx::Screen again = screen;
  again.PrintAt(1, 1, text, colour);
  for (int y = 0; y < screen.cellHeight(); ++y) {
    for (int x = 0; x < static_cast<int>(text.size()) * 8 && x < gfx::kWidth; ++x) {
      if (again.Point(x, y) != screen.Point(x, y)) return false;
    }
  }
  return true;
}

}  // namespace kivo::test
