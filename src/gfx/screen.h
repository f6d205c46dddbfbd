#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::gfx {

inline constexpr int kWidth = 640;
inline constexpr int kMaxHeight = 350;
inline constexpr int kPages = 2;
inline constexpr int kColumns = 80;
// Get refuses rectangles wider or taller than this (they would be mostly off screen).
inline constexpr int kMaxSpriteSide = 1024;

struct Fonts;

// Any rectangle captured by Get, put back by PutXor.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour indices, row by row
};

// A coordinate computed in floating point, rounded as the PC does (half to
// even) and held within +-1e9 so that it converts safely; NaN lands far off.
int ToPixel(double v);

// The software framebuffer: two pages of 4-bit colour indices and every
// drawing primitive the station uses, with PC graphics semantics. Every call
// clips and accepts coordinates far off the screen, cheaply.
class Screen {
 public:
  Screen();

  // Mode 9: 640x350 16 colours; 8: 640x200 16 colours; 2: 640x200 2 colours.
  // A mode change clears both pages, resets the palette, 25 rows, pages 0/0.
  // Returns 0 or 5 (refused, see the refusals below).
  int SetMode(int mode);
  // 25 or 43 text rows (43 only in mode 9); 0 or 5.
  int SetTextRows(int rows);
  // Chooses the page drawn on and the page shown; 0 or 5.
  int SetPages(int active, int visible);
  // Refusals a display may impose (a test, or a small display): modes, rows, second page.
  void Refuse(bool mode9, bool mode8, bool rows43, bool secondPage);

  int mode() const { return mode_; }
  int height() const { return height_; }
  int textRows() const { return textRows_; }
  int cellHeight() const;  // 14 at 25 rows in mode 9, 8 at 43 rows and in 640x200
  int activePage() const { return active_; }
  int visiblePage() const { return visible_; }

  // Palette attribute (0-15) to EGA colour value (0-63).
  void SetPalette(int attribute, int colourValue);
  int paletteValue(int attribute) const;
  // 24-bit RGB (0xRRGGBB) of an attribute, through the palette.
  uint32_t Rgb(int attribute) const;
  // 24-bit RGB of an EGA colour value 0-63.
  static uint32_t EgaRgb(int colourValue);

  // Fills the active page with colour 0 (or the given colour); homes the text
  // cursor and puts the pen at the screen centre.
  void Clear(int colour = 0);
  // Sets a pixel and moves the pen there; the colour becomes the glyph colour.
  void Pset(int x, int y, int colour);
  // Sets a pixel to the background (colour 0) and moves the pen there.
  void Preset(int x, int y);
  // Colour at a pixel of the active page, -1 off screen.
  int Point(int x, int y) const;
  // True when the pixel is still the ink of a glyph printed there.
  bool GlyphInk(int x, int y) const;
  int penX() const { return penX_; }
  int penY() const { return penY_; }
  void MovePen(int x, int y);
  // A line; a style bit of 1 draws, taken from the top bit, one per pixel
  // from (x1, y1); a 0 bit leaves the pixel alone. The pen ends at (x2, y2).
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  // A line from the pen.
  void LineTo(int x, int y, int colour, uint16_t style = 0xFFFF);
  // A solid box never covers the ink of a glyph printed beneath it: a frame
  // around a text row leaves every letter whole. A styled box covers all.
  void Box(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // Circle or arc of a radius in x pixels, drawn with defaultAspect(). Angles
  // are radians counter-clockwise from east (0..2pi); a negative angle also
  // draws the radius to that end, as on the PC. The pen ends at the centre.
  void Circle(int cx, int cy, int radius, int colour);
  void Arc(int cx, int cy, int radius, int colour, double startRad, double endRad);
  // aspect is y radius / x radius; above 1 the radius is the y radius (PC rule).
  void Ellipse(int cx, int cy, int radius, int colour, double aspect);
  void EllipseArc(int cx, int cy, int radius, int colour, double aspect, double startRad,
                  double endRad);
  // Round on a 4:3 monitor: 350/480 in mode 9, 200/480 in 640x200.
  double defaultAspect() const;
  // Flood fill from a point up to pixels of the border colour (default: the
  // fill colour). Nothing happens when the point is off screen or on the border.
  void Paint(int x, int y, int fillColour, int borderColour = -1);
  // Captures a rectangle (corners in any order); pixels off screen read as 0.
  // Empty when a side exceeds kMaxSpriteSide.
  Sprite Get(int x1, int y1, int x2, int y2) const;
  // Puts a sprite with its top-left corner at (x, y) by exclusive-or.
  void PutXor(int x, int y, const Sprite& sprite);
  // Copies the rectangle x1..x2, y1..y2 of a picture taken from (0, 0) back
  // onto the same pixels, as they were; parts outside either are left.
  void PutPart(const Sprite& picture, int x1, int y1, int x2, int y2);
  // Runs a glyph string from the pen (the pen-movement language):
  //   U D L R n   up, down, left, right n units (drawing)
  //   E F G H n   up-right, down-right, down-left, up-left n units in x and y
  //   M x,y       to pixel (x, y); M +x,y or M -x,y moves relative (rotated)
  //   B / N       prefix: next move does not draw / returns the pen after drawing
  //   C n         glyph colour (0-15)
  //   TA n        turn angle in degrees, counter-clockwise; TA0 ends it
  //   A n         turn of n quarter turns (0-3)
  //   S n         scale: one unit is n/4 pixels (default 4, so a unit is a pixel)
  //   P f,b       flood fill at the pen with colour f up to border colour b
  // n defaults to 1; letters in either case; blanks and ';' are skipped;
  // anything else is ignored. Colour, angle and scale persist between calls.
  void Draw(std::string_view commands);
  int drawColour() const { return drawColour_; }
  int drawAngle() const { return drawAngle_; }
  int drawScale() const { return drawScale_; }
  void SetDrawColour(int colour) { drawColour_ = colour & 15; }

  // Text at a 1-based row and column; CP437 bytes; each cell painted in the
  // foreground colour over the text background colour. Cut at column 80 and
  // off-screen rows; never scrolls. The cursor ends after the text.
  void PrintAt(int row, int col, std::string_view text, int colour);
  // Text at the text cursor, which then moves on (to the next row after column
  // 80, scrolling the page up past the last row). "\n" starts a new row, "\r"
  // returns to column 1.
  void Print(std::string_view text, int colour);
  void Locate(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void SetTextBackground(int colour) {
    if ((colour & 15) != textBackground_) Settle();
    textBackground_ = colour & 15;
  }
  int textBackground() const { return textBackground_; }

  // A text row printed whole, and the text and frame printed on it after,
  // wait to be painted until something reads or draws over that row (a
  // frame shown, a screenshot, a pixel read): lines that keep replacing
  // the same row between two frames are painted once, the picture the same.
  // Paints every waiting row now.
  void Settle() const;
  // How many times waiting rows were painted (for tests and figures).
  uint64_t rowsSettled() const { return rowsSettled_; }

  // The pixels of a page (kWidth x height(), colour indices); n is clamped to 0..1.
  const uint8_t* page(int n) const;
  // The same, current only in pixel rows y1..y2 (rows that wait elsewhere stay waiting).
  const uint8_t* pageRows(int n, int y1, int y2) const;
  // Writable pixels of the active page: every row of it counts as drawn on.
  uint8_t* activePixels();

  // Moves whenever a row of a page is drawn on, so that a display sends only
  // the rows that changed: an equal count means the row was left alone.
  uint32_t rowStamp(int page, int y) const;
  // Moves when the whole picture may look other: mode, text rows, palette, page shown.
  uint32_t lookStamp() const { return look_; }

  // Fonts: true when the CP437 fonts loaded; else why not.
  static bool FontsLoaded(std::string* whyNot = nullptr);
  // Uses other fonts than the installed ones (nullptr: none, text draws nothing).
  // The fonts must outlive the screen.
  void UseFonts(const Fonts* fonts) {
    Settle();
    fonts_ = fonts;
  }
  bool hasFonts() const { return fonts_ != nullptr; }

 private:
  int Colour(int c) const;
  // Every write to a page goes through these or marks its rows with Touch
  // before it writes, which paints the rows that wait there first.
  uint8_t* activeRaw() { return pages_[size_t(active_)].data(); }
  void Touch(int64_t y) {
    if (y >= 0 && y < height_) {
      if (Waits(y, y)) SettleRows(y, y);
      ++stamps_[size_t(active_)][size_t(y)];
    }
  }
  void TouchRows(int64_t y1, int64_t y2);
  void SetPen(int x, int y);
  void EllipsePixels(int cx, int cy, double rx, double ry, uint8_t c, bool arc, double a0,
                     double a1);
  void Plot(int x, int y, uint8_t c);
  void HSpan(int64_t x1, int64_t x2, int64_t y, uint8_t c);
  void VSpan(int64_t x, int64_t y1, int64_t y2, uint8_t c);
  // The spans of a frame: every pixel but the glyph ink.
  void FrameHSpan(int64_t x1, int64_t x2, int64_t y, uint8_t c);
  void FrameVSpan(int64_t x, int64_t y1, int64_t y2, uint8_t c);
  // FrameHSpan within the text rows: x1 <= x2 on screen, y above the last text row.
  void FrameCellsRow(int x1, int x2, int y, uint8_t c);
  void ForgetCells(int page);
  // Cells of one text row from a 1-based column on, cut at column 80.
  void DrawCells(int row, int col, std::string_view text, uint8_t fg);
  void NewLine();

  // Waiting rows (row_wait.cpp). An operation waits only on a row already
  // waiting, or as a whole row that covers all that waited there before.
  static constexpr int kMaxTextRows = 43;
  static constexpr int kRowOps = 8;
  struct RowOp {
    bool frame = false;  // a solid Box; else cells from col
    uint8_t colour = 0;
    uint8_t len = 0;
    int16_t col = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::array<char, kColumns> text{};
  };
  struct WaitingRow {
    int count = 0;
    std::array<RowOp, kRowOps> ops;
  };
  // Whether pixel rows y1..y2 meet the band of the waiting rows: most
  // drawing is elsewhere and pays only this.
  bool Waits(int64_t y1, int64_t y2) const {
    return waitingRows_ != 0 && y2 >= waitTop_ && y1 <= waitBottom_;
  }
  bool WaitCells(int row, int col, std::string_view text, uint8_t fg);
  bool WaitFrame(int x1, int y1, int x2, int y2, uint8_t c);
  // Paints the waiting rows among pixel rows y1..y2 of the active page.
  void SettleRows(int64_t y1, int64_t y2) const;
  void SettleRow(int row);
  void BoxSpans(int x1, int y1, int x2, int y2, uint8_t c);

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
  std::array<std::array<uint32_t, kMaxHeight>, kPages> stamps_{};
  uint32_t look_ = 0;
  // The glyph and ink colour last printed in each text cell (code 0: none),
  // so that frames can spare the ink; kept per page.
  struct Cell {
    uint8_t code = 0;
    uint8_t ink = 0;
  };
  std::array<std::vector<Cell>, kPages> cells_;
  const Fonts* fonts_ = nullptr;
  std::vector<uint8_t> fillSeen_;  // scratch of Paint, kept to avoid reallocating
  std::array<WaitingRow, kMaxTextRows + 1> waiting_{};  // by text row 1..43
  uint64_t waitingRows_ = 0;                            // bit r: row r waits
  int waitTop_ = 0, waitBottom_ = -1;                   // their pixel rows, or wider
  uint64_t rowsSettled_ = 0;
  // Glyph language state that persists between Draw calls.
  int drawColour_ = 15;
  int drawAngle_ = 0;
  int drawScale_ = 4;
  // The pen's fraction after turned moves, valid while the pen is still there.
  double drawX_ = 0, drawY_ = 0;
};

}  // namespace kivo::gfx
