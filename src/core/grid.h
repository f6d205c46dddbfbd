#pragma once

#include <string>
#include <string_view>

namespace kivo {

namespace gfx {
class Screen;
}

struct GridSquare {
  bool valid = false;
  std::string position;  // 18-character position text, minutes blanked to the locator's precision
  int precision = 0;     // 8 for a 6-character locator, 128 for a 4-character one
  std::string comment;
  std::string morse;  // field and square, for the Morse alert
};

// A Maidenhead locator read from the text after column start ("[FN20]" or
// "[FN20XR]"), placed inside its square by the first four key characters so
// that stations of one square do not sit on one point.
GridSquare parseGdSq(std::string_view line, int start, std::string_view key);

// The 6-character locator of a point (longitude west positive), e.g. "FN31sq".
std::string GridLocator(double lat, double lon);

// What GridPlot needs of the map view.
struct GridView {
  double centerLat = 0;
  double centerLon = 0;  // west positive
  double mapRange = 0;
  double mapScaleK = 1;  // pixels per degree
  double aspectX = 1;
  double screenYCenter = 175;
  double screenYScale = 1;
  double rowHeight = 14;
  double cursorLat = 0;
  double cursorLon = 0;
};

// Draws the field (range 600 and up) or square boundaries when lines is
// nonzero, shows "GS " and the cursor's locator, and returns the locator.
std::string GridPlot(gfx::Screen& screen, const GridView& view, int lines);

}  // namespace kivo
