#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kivo::gfx {

inline constexpr int kWidth = 640;
inline constexpr int kMaxHeight = 350;
inline constexpr int kPages = 2;
inline constexpr int kColumns = 80;

// An 8x8-or-smaller... any rectangle captured by Get, put back by PutXor.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour indices, row by row
};

// The software framebuffer: two pages of 4-bit colour indices and every
// drawing primitive the station uses, with PC graphics semantics. Every call
// clips and accepts coordinates far off the screen.
class Screen {
 public:
  Screen();

  // Mode 9: 640x350 16 colours; 8: 640x200 16 colours; 2: 640x200 2 colours.
  // Returns 0 or 5 (refused, see the refusals below).
  int SetMode(int mode);
  // 25 or 43 text rows; 0 or 5.
  int SetTextRows(int rows);
  // Chooses the page drawn on and the page shown; 0 or 5.
  int SetPages(int active, int visible);
  // Refusals a display may impose (a test, or a small display): modes, rows, second page.
  void Refuse(bool mode9, bool mode8, bool rows43, bool secondPage);

  int mode() const { return mode_; }
  int height() const { return height_; }
  int textRows() const { return textRows_; }
  int cellHeight() const;  // 14 at 25 rows in mode 9, 8 at 43 rows
  int activePage() const { return active_; }
  int visiblePage() const { return visible_; }

  // Palette attribute (0-15) to EGA colour value (0-63).
  void SetPalette(int attribute, int colourValue);
  int paletteValue(int attribute) const;
  // 24-bit RGB of an attribute, through the palette.
  uint32_t Rgb(int attribute) const;

  // Fills the active page with colour 0 (or the given colour).
  void Clear(int colour = 0);
  // Sets a pixel and moves the pen there.
  void Pset(int x, int y, int colour);
  // Colour at a pixel of the active page, -1 off screen.
  int Point(int x, int y) const;
  int penX() const { return penX_; }
  int penY() const { return penY_; }
  void MovePen(int x, int y);
  // A line; a style bit of 1 draws, taken from the top bit, one per pixel.
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  // A line from the pen.
  void LineTo(int x, int y, int colour, uint16_t style = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // Circle or arc of a radius in x pixels; angles in radians, counter-clockwise
  // from east; aspect is y radius / x radius (default: round on a 4:3 monitor).
  void Circle(int cx, int cy, int radius, int colour);
  void Arc(int cx, int cy, int radius, int colour, double startRad, double endRad);
  void Ellipse(int cx, int cy, int radius, int colour, double aspect);
  double defaultAspect() const;
  // Flood fill from a point up to pixels of the border colour.
  void Paint(int x, int y, int fillColour, int borderColour);
  Sprite Get(int x1, int y1, int x2, int y2) const;
  // Puts a sprite with its top-left corner at (x, y) by exclusive-or.
  void PutXor(int x, int y, const Sprite& sprite);
  // Runs a glyph string (the pen-movement language: U D L R E F G H M B N C TA S).
  void Draw(std::string_view commands);

  // Text at a 1-based row and column; CP437 bytes; each cell painted in the
  // foreground colour over the background colour.
  void PrintAt(int row, int col, std::string_view text, int colour);
  // Text at the text cursor, which then moves on (and to the next row at column 80).
  void Print(std::string_view text, int colour);
  void Locate(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void SetTextBackground(int colour) { textBackground_ = colour; }
  int textBackground() const { return textBackground_; }

  // The pixels of a page (kWidth x height(), colour indices).
  const uint8_t* page(int n) const;
  uint8_t* activePixels();

  // Fonts: true when the CP437 fonts loaded; else why not.
  static bool FontsLoaded(std::string* whyNot = nullptr);

 private:
  int mode_ = 9;
  int height_ = kMaxHeight;
  int textRows_ = 25;
  int active_ = 0;
  int visible_ = 0;
  int penX_ = 0;
  int penY_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  int textBackground_ = 0;
  bool refuseMode9_ = false, refuseMode8_ = false, refuseRows43_ = false, refusePage_ = false;
  std::array<int, 16> palette_{};
  std::array<std::vector<uint8_t>, kPages> pages_;
  // Glyph language state that persists between Draw calls.
  int drawColour_ = 15;
  int drawAngle_ = 0;
  int drawScale_ = 4;
};

}  // namespace kivo::gfx
