/*
 * Carries out a symbol's drawing steps relative to the pen's centre, with a negative colour
 * standing for the pen's own. When a recording is attached, the same steps also note what the
 * pixels depend on, or refuse the picture as a sprite. Fills go through BoundedPaint, which
 * gathers the whole area before it paints any of it.
 */
#include "symbols/symbol_pen.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "symbols/draw_symbol.h"

namespace kivo {

void SymbolPen::at(int dx, int dy) const {
  scr.MovePen(x + dx, y + dy);
  scr.SetDrawColour(colour);
}

void SymbolPen::fillAt(int dx, int dy, int c, int border) const {
  // The default border is the fill colour, not the pen's: fillAt(0, -1, 12) stops at pixels of
  // colour 12.
  const int fc = c < 0 ? colour : c;
  BoundedPaint(scr, x + dx, y + dy, fc, border < 0 ? fc : border, 40, rec);
}

void SymbolPen::ring(int dx, int dy, int radius, int c) const {
  scr.Circle(x + dx, y + dy, radius, c < 0 ? colour : c);
}

void SymbolPen::disc(int dx, int dy, int radius, int c) const {
  const int cc = c < 0 ? colour : c;
  scr.Circle(x + dx, y + dy, radius, cc);
  // The centre itself may already be set (every symbol starts by setting it).
  const int fy = radius >= 2 ? y + dy - 1 : y + dy;
  // Kept from before the paint and put back at the end, so a glyph string that follows goes on in
  // the same colour.
  const int glyphColour = scr.drawColour();
  BoundedPaint(scr, x + dx, fy, cc, cc, 40, rec);
  scr.Pset(x + dx, y + dy, cc);
  scr.SetDrawColour(glyphColour);
}

void SymbolPen::box(int x1, int y1, int x2, int y2, int c) const {
  const int cc = c < 0 ? colour : c;
  if (rec) {
    // A solid frame spares glyph ink: what lies beneath its pixels decides them.
    const int l = x + std::min(x1, x2), r = x + std::max(x1, x2);
    const int t = y + std::min(y1, y2), b = y + std::max(y1, y2);
    // In mode 2 a colour with any of its low four bits set counts as ink 15: 4 becomes 15, while
    // 16 becomes 0.
    const int ink = scr.mode() == 2 && (cc & 15) ? 15 : cc & 15;
    // Must run before the Box call below, which would cover the pixels being examined.
    auto note = [&](int px, int py) {
      const int v = scr.Point(px, py);
      if (v == kUntouched) {
        rec->frame.push_back({px, py});
      } else if (v != ink) {
        rec->refused = true;  // over its own pixels: the ink test there cannot be known
      }
    };
    // The two loops both visit the corners, so the frame list can hold a corner twice.
    for (int px = l; px <= r; ++px) note(px, t), note(px, b);
    for (int py = t; py <= b; ++py) note(l, py), note(r, py);
  }
  scr.Box(x + x1, y + y1, x + x2, y + y2, cc);
}

void SymbolPen::solid(int x1, int y1, int x2, int y2, int c) const {
  scr.FillBox(x + x1, y + y1, x + x2, y + y2, c < 0 ? colour : c);
}

void SymbolPen::letter(int k, std::string_view word) const {
  // The glyph starts one pixel right of the centre; the colour word runs first so that the glyph
  // takes its colour.
  scr.MovePen(x + 1, y);
  g(word);
  g(CharGlyph(st, k));
}

// Uses rec unchecked, so it may run only while recording; g() tests for that.
void SymbolPen::Note(std::string_view s) const {
  for (const char ch : s) {
    if (ch == 'a' || ch == 'A') rec->turnUsed = true;
    if (ch == 'p' || ch == 'P') rec->refused = true;  // a flood fill the sprite cannot follow
    if (ch == 's' || ch == 'S') rec->refused = true;  // a scale that would outlive the picture
  }
}

void BoundedPaint(gfx::Screen& scr, int x, int y, int colour, int border, int reach,
                  SpriteRecording* rec) {
  const int h = scr.height();
  auto inside = [&](int px, int py) {
    const bool in = px >= 0 && px < gfx::kWidth && py >= 0 && py < h;
    if (rec && !in) rec->refused = true;
    return in;
  };
  if (rec && (border < 0 || border > 15)) rec->refused = true;
  auto isBorder = [&](int px, int py) {
    const int v = scr.Point(px, py);
    // An untouched pixel has no colour here, but on a real map it could hold the border colour and
    // stop the fill, so it is noted with that colour.
    if (rec && v == kUntouched) rec->reads.push_back({px, py, static_cast<uint8_t>(border)});
    return v == border;
  };
  if (!inside(x, y) || isBorder(x, y)) return;
  // With reach 40 the square is 81 wide and the start sits in its middle, at index 40 * 81 + 40 =
  // 3280.
  const int side = 2 * reach + 1;
  std::vector<uint8_t> seen(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  std::vector<std::pair<int, int>> todo{{x, y}}, area;
  seen[static_cast<size_t>(reach) * static_cast<size_t>(side) + static_cast<size_t>(reach)] = 1;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    area.push_back({px, py});
    const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& n : next) {
      const int dx = n[0] - x, dy = n[1] - y;
      // This test comes before the seen lookup and keeps its index in range. Nothing has been
      // painted yet, so returning leaves the picture as it was.
      if (std::abs(dx) > reach || std::abs(dy) > reach) return;  // leaks: leave it
      // The canvas edge closes an area just as a border does, though inside() refuses the
      // recording there.
      if (!inside(n[0], n[1]) || isBorder(n[0], n[1])) continue;
      uint8_t& s = seen[static_cast<size_t>(dy + reach) * static_cast<size_t>(side) +
                        static_cast<size_t>(dx + reach)];
      if (s) continue;
      s = 1;
      todo.push_back({n[0], n[1]});
    }
  }
  const int glyphColour = scr.drawColour();
  for (auto [px, py] : area) scr.Pset(px, py, colour);
  scr.MovePen(x, y);
  scr.SetDrawColour(glyphColour);
}

}  // namespace kivo
