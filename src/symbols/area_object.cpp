/*
 * Draws the shape of an area object from two screen points, then, if a width is given, a slanted
 * rectangle around the line joining them. One number carries both shape and colour. The rectangle
 * is drawn for types without a shape as well.
 */
#include <cmath>

#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

// The screen's pixel shape, used to keep the corridor's width even.
constexpr double kPixelShape = 1.2190476;

}  // namespace

void DrawAreaObject(gfx::Screen& scr, float y1, float x1, float x, float y, int colourArg,
                    float width) {
  // 123 gives type 3 in colour 12. The second remainder keeps a negative argument within 0 to 9:
  // -3 gives 7.
  const int type = ((colourArg % 10) + 10) % 10;
  const int colour = (colourArg / 10) & 15;
  const int ax = gfx::ToPixel(x1), ay = gfx::ToPixel(y1);
  const int bx = gfx::ToPixel(x), by = gfx::ToPixel(y);
  switch (type) {
    case 0:
    case 5:
      scr.Circle(bx, by, gfx::ToPixel(std::fabs(x1 - x)), colour);
      if (type == 5) scr.Paint(bx, by, colour);
      break;
    case 1:
    case 6:
    case 3:
    case 8:
      scr.Line(ax, ay, bx, by, colour);
      if (type == 3 || type == 8) {
        // Mirrors the second point about x1 for the triangle's other base corner: x1 = 100 and x =
        // 120 give 80.
        const int mx = gfx::ToPixel(2.0 * x1 - x);
        scr.Line(bx, by, mx, by, colour);
        scr.Line(mx, by, ax, ay, colour);
        if (type == 8) scr.Paint(ax, gfx::ToPixel(y - (y - y1) / 2.0), colour);
      }
      break;
    case 4:
      scr.Box(ax, ay, bx, by, colour);
      break;
    case 9:
      scr.FillBox(ax, ay, bx, by, colour);
      break;
    default:
      break;  // 2 and 7: no shape
  }
  if (width != 0 && std::isfinite(width)) {
    double theta = std::atan(kPixelShape * (y1 - y) / (x - x1));
    // Coinciding points give 0/0, which is not a number; they are treated as a level line.
    if (!std::isfinite(theta)) theta = 0;
    const double dx = std::sin(theta) * width * kPixelShape;
    const double dy = std::cos(theta) * width / kPixelShape;
    const int px[4] = {gfx::ToPixel(x1 + dx), gfx::ToPixel(x + dx), gfx::ToPixel(x - dx),
                       gfx::ToPixel(x1 - dx)};
    const int py[4] = {gfx::ToPixel(y1 + dy), gfx::ToPixel(y + dy), gfx::ToPixel(y - dy),
                       gfx::ToPixel(y1 - dy)};
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      scr.Line(px[i], py[i], px[j], py[j], colour, 0x00FF);
    }
  }
}

}  // namespace kivo
