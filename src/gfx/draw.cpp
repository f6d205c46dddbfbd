/*
 * Runs a small drawing language held in strings: moves, colour, turn, scale and fill. GlyphReader
 * hands out letters and numbers, and Draw keeps the pen in floating point, turning each relative
 * move by the current angle and scale before it becomes a line. Position, colour, angle and scale
 * live in the Screen, so one string starts where the last one stopped. The B and N prefixes last
 * for one move only.
 */
#include <cctype>
#include <cmath>
#include <numbers>

#include "gfx/screen.h"

namespace kivo::gfx {

namespace {

// Reads the glyph strings of symbols, e.g. "c12bm+3,+7m-7,-16r8g5".
class GlyphReader {
 public:
  explicit GlyphReader(std::string_view s) : s_(s) {}

  bool AtEnd() const { return i_ >= s_.size(); }
  char Next() { return char(std::toupper(static_cast<unsigned char>(s_[i_++]))); }
  // Takes the character only when it matches, so a failed look leaves the command for the main
  // loop; blanks are skipped either way.
  bool Peek(char c) {
    SkipBlanks();
    if (AtEnd() || std::toupper(static_cast<unsigned char>(s_[i_])) != c) return false;
    ++i_;
    return true;
  }

  // An optionally signed integer; *had is false when there is none.
  double Number(bool* had, bool* sign = nullptr) {
    SkipBlanks();
    bool negative = false, signed_ = false;
    if (!AtEnd() && (s_[i_] == '+' || s_[i_] == '-')) {
      negative = s_[i_] == '-';
      signed_ = true;
      ++i_;
      SkipBlanks();
    }
    double v = 0;
    bool digits = false;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      // Further digits are read but no longer counted, which keeps a very long number finite.
      if (v < 1e12) v = v * 10 + (s_[i_] - '0');
      ++i_;
      digits = true;
    }
    *had = digits;
    // Tells "+3" from "3", which M needs to choose between a relative and an absolute move.
    if (sign) *sign = signed_;
    return negative ? -v : v;
  }

 private:
  void SkipBlanks() {
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }

  std::string_view s_;
  size_t i_ = 0;
};

// Colour numbers beyond a byte are refused rather than cut to an int.
bool ColourNumber(double v) {
  return v >= 0 && v <= 255;
}

// Pen coordinates held in floating point so that turned outlines close;
// pixels are taken by rounding half up.
int PenPixel(double v) {
  return ToPixel(std::floor(v + 0.5));
}

}  // namespace

void Screen::Draw(std::string_view commands) {
  GlyphReader in(commands);
  double x = drawX_, y = drawY_;
  bool noDraw = false, returnAfter = false;
  double cosA = 1, sinA = 0;
  // Quarter turns use exact factors, so their outlines close without rounding drift. The double
  // remainder brings negative angles into range, -90 becoming 270.
  auto setTurn = [&] {
    switch (((drawAngle_ % 360) + 360) % 360) {
      case 0:
        cosA = 1, sinA = 0;
        break;
      case 90:
        cosA = 0, sinA = 1;
        break;
      case 180:
        cosA = -1, sinA = 0;
        break;
      case 270:
        cosA = 0, sinA = -1;
        break;
      default: {
        double t = drawAngle_ * std::numbers::pi / 180;
        cosA = std::cos(t);
        sinA = std::sin(t);
      }
    }
  };
  setTurn();
  auto moveTo = [&](double nx, double ny) {
    if (!noDraw) Line(PenPixel(x), PenPixel(y), PenPixel(nx), PenPixel(ny), drawColour_);
    // After N the line is drawn but the pen stays at its old place.
    if (!returnAfter) x = nx, y = ny;
    noDraw = returnAfter = false;
  };
  // A relative move in screen units (y down), turned counter-clockwise as seen.
  auto moveBy = [&](double dx, double dy) {
    // Scale 4 is life size, so at scale 8 the command R10 covers 20 pixels.
    double k = drawScale_ / 4.0;
    dx *= k;
    dy *= k;
    // At 90 degrees a move of 10 to the right becomes 10 up: x stays and y falls by 10.
    moveTo(x + dx * cosA + dy * sinA, y - dx * sinA + dy * cosA);
  };
  bool had = false;
  while (!in.AtEnd()) {
    char c = in.Next();
    switch (c) {
      case 'B':
        noDraw = true;
        break;
      case 'N':
        returnAfter = true;
        break;
      case 'U':
      case 'D':
      case 'L':
      case 'R':
      case 'E':
      case 'F':
      case 'G':
      case 'H': {
        double n = in.Number(&had);
        if (!had) n = 1;
        // The diagonals step one in both directions, so E5 goes 5 right and 5 up, not 5 along the
        // slope.
        double dx = (c == 'R' || c == 'E' || c == 'F')   ? 1
                    : (c == 'L' || c == 'G' || c == 'H') ? -1
                                                         : 0;
        double dy = (c == 'D' || c == 'F' || c == 'G')   ? 1
                    : (c == 'U' || c == 'E' || c == 'H') ? -1
                                                         : 0;
        moveBy(dx * n, dy * n);
        break;
      }
      case 'M': {
        bool relative = false, hadY = false;
        double mx = in.Number(&had, &relative);
        double my = in.Peek(',') ? in.Number(&hadY) : 0;
        if (relative) {
          // Only relative moves are scaled and turned; an absolute target is used as given.
          moveBy(mx, my);
        } else {
          moveTo(mx, my);
        }
        break;
      }
      case 'C': {
        double n = in.Number(&had);
        // Only the low four bits count, so C17 selects colour 1.
        if (had && ColourNumber(n)) drawColour_ = int(n) & 15;
        break;
      }
      case 'T':
        if (in.Peek('A')) {
          double n = in.Number(&had);
          if (had) drawAngle_ = int(std::fmod(n, 360));
          setTurn();
        }
        break;
      case 'A': {
        double n = in.Number(&had);
        // Whole quarter turns, wrapped by the mask: A5 acts as A1, and A-1 gives 270.
        if (had) drawAngle_ = (int(std::fmod(n, 4)) & 3) * 90;
        setTurn();
        break;
      }
      case 'S': {
        double n = in.Number(&had);
        if (had && n >= 1 && n <= 255) drawScale_ = int(n);
        break;
      }
      case 'P': {
        bool hadBorder = false;
        double f = in.Number(&had);
        // Without a second number the fill colour also serves as the border.
        double b = in.Peek(',') ? in.Number(&hadBorder) : f;
        if (had && ColourNumber(f) && (!hadBorder || ColourNumber(b))) {
          Paint(PenPixel(x), PenPixel(y), int(f), hadBorder ? int(b) : int(f));
        }
        break;
      }
      default:
        break;  // blanks, ';' and anything unknown
    }
  }
  // The whole-pixel pen is the rounded copy; the unrounded position is kept beside it for the next
  // string.
  penX_ = PenPixel(x);
  penY_ = PenPixel(y);
  drawX_ = x;
  drawY_ = y;
}

}  // namespace kivo::gfx
