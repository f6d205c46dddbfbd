#pragma once

#include <string>
#include <string_view>

#include "gfx/screen.h"
#include "station/state.h"

namespace kivo {

// The pen one symbol is drawn with: the centre, the colour and the words a
// picture is built from (K the colour, A/B/C the accents, V the vehicle
// base, R the turn).
struct SymbolPen {
  State& st;
  gfx::Screen& scr;
  int x = 0;
  int y = 0;
  int colour = 15;
  std::string K, A, B, C, V, R;

  // Runs a glyph string from wherever the pen is.
  void g(std::string_view s) const { scr.Draw(s); }
  // Puts the pen at an offset from the centre without drawing, in the colour.
  void at(int dx, int dy) const;
  // Fills from an offset in a colour up to a border (default: the fill colour).
  void fillAt(int dx, int dy, int c = -1, int border = -1) const;
  // The usual fill: from just above the centre, in the colour.
  void fill() const { fillAt(0, -1); }
  void ring(int dx, int dy, int radius, int c = -1) const;
  void disc(int dx, int dy, int radius, int c = -1) const;
  void box(int x1, int y1, int x2, int y2, int c = -1) const;
  void solid(int x1, int y1, int x2, int y2, int c = -1) const;
  // Overlay glyph k drawn centred in a colour word such as "c15b".
  void letter(int k, std::string_view word) const;
};

// Flood fill that gives up (paints nothing) when the area reaches further
// than `reach` pixels from the start: an open outline must not flood the map.
void BoundedPaint(gfx::Screen& scr, int x, int y, int colour, int border, int reach = 40);

}  // namespace kivo
