#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/screen.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// A canvas pixel no drawing has touched: it is no colour, so no fill stops at it.
inline constexpr uint8_t kUntouched = 255;

// What a picture drawn on an untouched canvas did besides writing pixels,
// for the sprite cache to judge whether its pixels stand for it elsewhere.
struct SpriteRecording {
  struct Read {
    int x, y;
    uint8_t border;
  };
  bool refused = false;   // it read beyond the canvas, flood-filled or framed over itself
  bool turnUsed = false;  // it ran a turn command, so the picture depends on the course
  // A turn off the quarters puts the pen between pixels: where the rounding
  // falls then depends on the size of the coordinates, not only on the picture.
  bool fractional = false;
  std::vector<Read> reads;                 // untouched pixels a fill looked at
  std::vector<std::pair<int, int>> frame;  // untouched pixels a solid frame painted
};

// The pen one symbol is drawn with: the centre, the colour and the words a
// picture is built from (K the colour, A/B/C the accents, V the vehicle
// base, R the turn).
struct SymbolPen {
  SymbolParts& st;
  gfx::Screen& scr;
  int x = 0;
  int y = 0;
  int colour = 15;
  std::string K, A, B, C, V, R;
  SpriteRecording* rec = nullptr;  // set while the picture is drawn for the cache

  // Runs a glyph string from wherever the pen is.
  void g(std::string_view s) const {
    if (rec) Note(s);
    scr.Draw(s);
  }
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

 private:
  void Note(std::string_view s) const;
};

// Flood fill that gives up (paints nothing) when the area reaches further
// than `reach` pixels from the start: an open outline must not flood the map.
// While recording, the untouched pixels it looks at are noted.
void BoundedPaint(gfx::Screen& scr, int x, int y, int colour, int border, int reach = 40,
                  SpriteRecording* rec = nullptr);

}  // namespace kivo
