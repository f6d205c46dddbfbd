#include "gfx/screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gfx/font.h"
#include "platform/errors.h"

namespace kivo::gfx {

namespace {

// The attribute-to-colour map of a freshly set EGA mode (6 is brown, 20).
constexpr std::array<int, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

using i128 = __int128;

// Floor and ceiling of a / b for b > 0.
i128 FloorDiv(i128 a, i128 b) {
  // Division in C++ cuts towards zero, so negative values are rounded by hand: FloorDiv(-7, 2) is
  // -((7 + 1) / 2) = -4, and CeilDiv(7, 2) is therefore 4.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
i128 CeilDiv(i128 a, i128 b) {
  return -FloorDiv(-a, b);
}

}  // namespace

// Values are limited before the cast, since converting a double outside int's range is undefined.
// NaN fails both comparisons and needs its own test. Under the default rounding mode halves go to
// the even number: 2.5 gives 2 and 3.5 gives 4.
int ToPixel(double v) {
  constexpr double kLimit = 1e9;
  if (std::isnan(v)) return int(kLimit);
  if (v > kLimit) return int(kLimit);
  if (v < -kLimit) return -int(kLimit);
  return int(std::nearbyint(v));
}

Screen::Screen() : fonts_(InstalledFonts()) {
  // The buffers get their largest size once, before SetMode fills them, so later mode changes
  // never resize them.
  for (auto& p : pages_) p.assign(size_t(kWidth) * kMaxHeight, 0);
  for (auto& c : cells_) c.assign(size_t(kColumns) * 43, Cell{});
  fillSeen_.assign(size_t(kWidth) * kMaxHeight, 0);
  SetMode(9);
}

int Screen::SetMode(int mode) {
  if (mode == 9 && refuseMode9_) return err::kIllegalFunction;
  if (mode == 8 && refuseMode8_) return err::kIllegalFunction;
  if (mode != 9 && mode != 8 && mode != 2) return err::kIllegalFunction;
  Settle();
  mode_ = mode;
  ++look_;
  height_ = mode == 9 ? kMaxHeight : 200;
  textRows_ = 25;
  active_ = visible_ = 0;
  palette_ = kDefaultPalette;
  if (mode == 2) palette_ = {0, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};
  for (auto& p : pages_) std::fill(p.begin(), p.end(), 0);
  for (int n = 0; n < kPages; ++n) ForgetCells(n);
  cursorRow_ = cursorCol_ = 1;
  SetPen(kWidth / 2, height_ / 2);
  drawAngle_ = 0;
  drawScale_ = 4;
  return 0;
}

int Screen::SetTextRows(int rows) {
  Settle();
  if (rows == 25) {
    textRows_ = 25;
  } else if (rows == 43 && mode_ == 9 && !refuseRows43_) {
    textRows_ = 43;
  } else {
    return err::kIllegalFunction;
  }
  ++look_;
  // The cells of the other grid no longer say where the glyphs lie.
  for (int n = 0; n < kPages; ++n) ForgetCells(n);
  cursorRow_ = std::min(cursorRow_, textRows_);
  return 0;
}

int Screen::SetPages(int active, int visible) {
  auto ok = [&](int p) { return p == 0 || (p == 1 && !refusePage_); };
  if (!ok(active) || !ok(visible)) return err::kIllegalFunction;
  if (active != active_) Settle();
  if (visible != visible_) ++look_;
  active_ = active;
  visible_ = visible;
  return 0;
}

// Takes effect at the next SetMode, SetTextRows or SetPages; the present state is left alone.
void Screen::Refuse(bool mode9, bool mode8, bool rows43, bool secondPage) {
  refuseMode9_ = mode9;
  refuseMode8_ = mode8;
  refuseRows43_ = rows43;
  refusePage_ = secondPage;
}

// The grid must fit the page: 25 rows of 14 take 350 lines, 43 of 8 take 344 and 25 of 8 take 200.
int Screen::cellHeight() const {
  return mode_ == 9 && textRows_ == 25 ? 14 : 8;
}

void Screen::SetPalette(int attribute, int colourValue) {
  if (attribute < 0 || attribute > 15) return;
  // Only a real change raises look_. Values keep their low six bits, so 64 counts as 0.
  if (palette_[size_t(attribute)] != (colourValue & 63)) ++look_;
  palette_[size_t(attribute)] = colourValue & 63;
}

int Screen::paletteValue(int attribute) const {
  return palette_[size_t(attribute & 15)];
}

uint32_t Screen::EgaRgb(int v) {
  // Bits 0-2 are blue, green, red at 2/3; bits 3-5 the same at 1/3.
  auto level = [v](int primary, int secondary) {
    return uint32_t(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
  };
  // For 20, bit 2 gives red 0xAA and bit 4 gives green 0x55, which makes 0xAA5500, the brown of
  // attribute 6.
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

uint32_t Screen::Rgb(int attribute) const {
  return EgaRgb(paletteValue(attribute));
}

double Screen::defaultAspect() const {
  return double(height_) / 480.0;
}

int Screen::Colour(int c) const {
  // Mode 2 has two colours: 15 when any of the low four bits is set, else 0. So 16 gives 0.
  if (mode_ == 2) return (c & 15) ? 15 : 0;
  return c & 15;
}

const uint8_t* Screen::page(int n) const {
  if (std::clamp(n, 0, 1) == active_) Settle();
  return pages_[size_t(std::clamp(n, 0, 1))].data();
}

const uint8_t* Screen::pageRows(int n, int y1, int y2) const {
  if (std::clamp(n, 0, 1) == active_) SettleRows(y1, y2);
  return pages_[size_t(std::clamp(n, 0, 1))].data();
}

uint8_t* Screen::activePixels() {
  // The caller's writes go unseen, so all rows are stamped in advance. Writes through a pointer
  // kept from an earlier call raise no stamp. Code in this class that stamps its own rows uses
  // activeRaw instead.
  TouchRows(0, height_ - 1);
  return activeRaw();
}

uint32_t Screen::rowStamp(int page, int y) const {
  if (y < 0 || y >= kMaxHeight) return 0;
  if (std::clamp(page, 0, 1) == active_) SettleRows(y, y);
  return stamps_[size_t(std::clamp(page, 0, 1))][size_t(y)];
}

void Screen::TouchRows(int64_t y1, int64_t y2) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max<int64_t>(y1, 0);
  y2 = std::min<int64_t>(y2, height_ - 1);
  if (y1 > y2) return;
  if (Waits(y1, y2)) SettleRows(y1, y2);
  for (int64_t y = y1; y <= y2; ++y) ++stamps_[size_t(active_)][size_t(y)];
}

void Screen::SetPen(int x, int y) {
  penX_ = x;
  penY_ = y;
  drawX_ = x;
  drawY_ = y;
}

void Screen::MovePen(int x, int y) {
  SetPen(x, y);
}

void Screen::Clear(int colour) {
  auto& p = pages_[size_t(active_)];
  TouchRows(0, height_ - 1);
  std::memset(p.data(), Colour(colour), size_t(kWidth) * size_t(height_));
  ForgetCells(active_);
  cursorRow_ = cursorCol_ = 1;
  SetPen(kWidth / 2, height_ / 2);
}

void Screen::Plot(int x, int y, uint8_t c) {
  if (unsigned(x) < unsigned(kWidth) && unsigned(y) < unsigned(height_)) {
    Touch(y);
    pages_[size_t(active_)][size_t(y) * kWidth + size_t(x)] = c;
  }
}

void Screen::Pset(int x, int y, int colour) {
  uint8_t c = uint8_t(Colour(colour));
  Plot(x, y, c);
  SetPen(x, y);
  // Keeps the low four bits as given, before the mode 2 reduction.
  drawColour_ = colour & 15;
}

void Screen::Preset(int x, int y) {
  Plot(x, y, 0);
  SetPen(x, y);
}

int Screen::Point(int x, int y) const {
  if (unsigned(x) >= unsigned(kWidth) || unsigned(y) >= unsigned(height_)) return -1;
  if (Waits(y, y)) SettleRows(y, y);
  return pages_[size_t(active_)][size_t(y) * kWidth + size_t(x)];
}

void Screen::HSpan(int64_t x1, int64_t x2, int64_t y, uint8_t c) {
  if (y < 0 || y >= height_) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max<int64_t>(x1, 0);
  x2 = std::min<int64_t>(x2, kWidth - 1);
  if (x1 > x2) return;
  Touch(y);
  std::memset(&pages_[size_t(active_)][size_t(y) * kWidth + size_t(x1)], c, size_t(x2 - x1 + 1));
}

void Screen::VSpan(int64_t x, int64_t y1, int64_t y2, uint8_t c) {
  if (x < 0 || x >= kWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  TouchRows(y1, y2);
  y1 = std::max<int64_t>(y1, 0);
  y2 = std::min<int64_t>(y2, height_ - 1);
  uint8_t* p = pages_[size_t(active_)].data() + size_t(x);
  for (int64_t y = y1; y <= y2; ++y) p[size_t(y) * kWidth] = c;
}

void Screen::FrameHSpan(int64_t x1, int64_t x2, int64_t y, uint8_t c) {
  // Lines below the text grid have no cells, such as those from 344 on with 43 rows, so they get a
  // plain span.
  if (y < 0 || y >= int64_t(textRows_) * cellHeight()) return HSpan(x1, x2, y, c);
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max<int64_t>(x1, 0);
  x2 = std::min<int64_t>(x2, kWidth - 1);
  if (x1 <= x2) FrameCellsRow(int(x1), int(x2), int(y), c);
}

void Screen::FrameVSpan(int64_t x, int64_t y1, int64_t y2, uint8_t c) {
  if (x < 0 || x >= kWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max<int64_t>(y1, 0);
  y2 = std::min<int64_t>(y2, height_ - 1);
  for (int64_t y = y1; y <= y2; ++y) {
    // Glyph pixels are left standing, so an edge drawn through text does not wipe it out.
    if (!GlyphInk(int(x), int(y))) Plot(int(x), int(y), c);
  }
}

void Screen::ForgetCells(int page) {
  auto& cells = cells_[size_t(page)];
  std::fill(cells.begin(), cells.end(), Cell{});
}

// Pixel i of a line (i = 0..n, n the longer side) lies i steps along the
// longer axis and round(i * shorter / longer) along the other. The visible
// steps are solved for directly, so far-off ends cost nothing.
void Screen::Line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  // Set first, so that the early returns below also leave the pen at the far end.
  SetPen(x2, y2);
  const uint8_t c = uint8_t(Colour(colour));
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t maj0 = xMajor ? x1 : y1, min0 = xMajor ? y1 : x1;
  const int64_t aMaj = std::abs(xMajor ? dx : dy), aMin = std::abs(xMajor ? dy : dx);
  const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1, sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majSize = xMajor ? kWidth : height_, minSize = xMajor ? height_ : kWidth;
  // A single point shows the first bit of the pattern. Returning here also keeps aMaj, a divisor
  // below, from being 0.
  if (aMaj == 0) {
    if (style & 0x8000) Plot(x1, y1, c);
    return;
  }
  // Steps whose major coordinate is on screen.
  int64_t lo = 0, hi = aMaj;
  // A line going right from -5 has its first visible step at 5.
  if (sMaj > 0) {
    lo = std::max(lo, -maj0);
    hi = std::min(hi, majSize - 1 - maj0);
  } else {
    lo = std::max(lo, maj0 - (majSize - 1));
    hi = std::min(hi, maj0);
  }
  if (lo > hi) return;
  // q(i) = floor((2 i aMin + aMaj) / (2 aMaj)) must stay within [qLo, qHi].
  const int64_t qLo = sMin > 0 ? -min0 : min0 - (minSize - 1);
  const int64_t qHi = sMin > 0 ? minSize - 1 - min0 : min0;
  // A line along one axis has q = 0 throughout, and firstWith would divide by zero.
  if (aMin == 0) {
    if (qLo > 0 || qHi < 0) return;
  } else {
    // q(i) >= k  <=>  i >= ceil((2 aMaj k - aMaj) / (2 aMin)).
    auto firstWith = [&](int64_t k) { return CeilDiv(i128(2) * aMaj * k - aMaj, i128(2) * aMin); };
    // The last step within qHi is the one before q first reaches qHi + 1. With aMaj = 10 and aMin
    // = 4, q reaches 1 at ceil(10 / 8) = 2.
    i128 from = firstWith(qLo), upTo = firstWith(qHi + 1) - 1;
    lo = int64_t(std::max<i128>(lo, from));
    hi = int64_t(std::min<i128>(hi, upTo));
    if (lo > hi) return;
  }
  // Rows of the first and the last visible step, and all between.
  auto along = [&](int64_t i) { return int64_t((i128(2) * i * aMin + aMaj) / (i128(2) * aMaj)); };
  if (xMajor) {
    TouchRows(min0 + sMin * along(lo), min0 + sMin * along(hi));
  } else {
    TouchRows(maj0 + sMaj * lo, maj0 + sMaj * hi);
  }
  // Walk the visible steps with an exact remainder.
  const int64_t den = 2 * aMaj, inc = 2 * aMin;
  // Starts the remainder at step lo as if the hidden steps had been walked. For aMaj = 10, aMin =
  // 4 and lo = 0, r goes 10, 18, 26; the last passes den = 20, so the minor axis moves at step 2
  // and r becomes 6.
  const i128 start = i128(2) * lo * aMin + aMaj;
  int64_t q = int64_t(start / den);
  int64_t r = int64_t(start % den);
  int64_t maj = maj0 + sMaj * lo, mnr = min0 + sMin * q;
  uint8_t* base = pages_[size_t(active_)].data();
  const int64_t majStep = xMajor ? sMaj : int64_t(sMaj) * kWidth;
  const int64_t minStep = xMajor ? int64_t(sMin) * kWidth : sMin;
  uint8_t* p = base + (xMajor ? mnr * kWidth + maj : maj * kWidth + mnr);
  if (style == 0xFFFF) {
    for (int64_t i = lo; i <= hi; ++i) {
      *p = c;
      p += majStep;
      r += inc;
      if (r >= den) {
        r -= den;
        p += minStep;
      }
    }
    return;
  }
  // The pattern is counted from the true start of the line, so clipping does not shift the dashes:
  // lo = 21 begins at bit 5.
  unsigned bit = unsigned(lo % 16);
  for (int64_t i = lo; i <= hi; ++i) {
    if (style & (0x8000u >> bit)) *p = c;
    bit = (bit + 1) & 15;
    p += majStep;
    r += inc;
    if (r >= den) {
      r -= den;
      p += minStep;
    }
  }
}

void Screen::LineTo(int x, int y, int colour, uint16_t style) {
  Line(penX_, penY_, x, y, colour, style);
}

void Screen::Box(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (style != 0xFFFF) {
    Line(x1, y1, x2, y1, colour, style);
    Line(x1, y2, x2, y2, colour, style);
    Line(x1, y1, x1, y2, colour, style);
    Line(x2, y1, x2, y2, colour, style);
  } else {
    const uint8_t c = uint8_t(Colour(colour));
    if (!WaitFrame(x1, y1, x2, y2, c)) BoxSpans(x1, y1, x2, y2, c);
  }
  SetPen(x2, y2);
}

void Screen::BoxSpans(int x1, int y1, int x2, int y2, uint8_t c) {
  FrameHSpan(x1, x2, y1, c);
  FrameHSpan(x1, x2, y2, c);
  FrameVSpan(x1, y1, y2, c);
  FrameVSpan(x2, y1, y2, c);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  uint8_t c = uint8_t(Colour(colour));
  // Limiting the rows first keeps far-off corners from costing time; HSpan clips the columns.
  int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
  int64_t bottom = std::min<int64_t>(std::max(y1, y2), height_ - 1);
  for (int64_t y = top; y <= bottom; ++y) HSpan(x1, x2, y, c);
  SetPen(x2, y2);
}

// Scan-line fill with an explicit stack: a span is filled whole, then a seed
// is pushed for each run of open pixels above and below it.
void Screen::Paint(int x, int y, int fillColour, int borderColour) {
  SetPen(x, y);
  Settle();  // a fill may run anywhere
  if (Point(x, y) < 0) return;
  const uint8_t fill = uint8_t(Colour(fillColour));
  const uint8_t border = uint8_t(borderColour < 0 ? fill : Colour(borderColour));
  uint8_t* px = activeRaw();
  if (px[size_t(y) * kWidth + size_t(x)] == border) return;
  // fillSeen_ is all clear between fills; only the rows touched are cleared after.
  int top = y, bottom = y, left = x, right = x;
  struct Seed {
    int16_t x, y;
  };
  std::vector<Seed> stack;
  stack.push_back({int16_t(x), int16_t(y)});
  while (!stack.empty()) {
    Seed s = stack.back();
    stack.pop_back();
    size_t row = size_t(s.y) * kWidth;
    if (fillSeen_[row + size_t(s.x)] || px[row + size_t(s.x)] == border) continue;
    int l = s.x, r = s.x;
    while (l > 0 && px[row + size_t(l - 1)] != border) --l;
    while (r < kWidth - 1 && px[row + size_t(r + 1)] != border) ++r;
    std::memset(&px[row + size_t(l)], fill, size_t(r - l + 1));
    std::memset(&fillSeen_[row + size_t(l)], 1, size_t(r - l + 1));
    top = std::min(top, int(s.y));
    bottom = std::max(bottom, int(s.y));
    left = std::min(left, l);
    right = std::max(right, r);
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      size_t nrow = size_t(ny) * kWidth;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        bool open = px[nrow + size_t(i)] != border && !fillSeen_[nrow + size_t(i)];
        if (open && !inRun) stack.push_back({int16_t(i), int16_t(ny)});
        inRun = open;
      }
    }
  }
  for (int row = top; row <= bottom; ++row)
    std::memset(&fillSeen_[size_t(row) * kWidth + size_t(left)], 0, size_t(right - left + 1));
  TouchRows(top, bottom);
}

Sprite Screen::Get(int x1, int y1, int x2, int y2) const {
  Sprite s;
  int64_t left = std::min(x1, x2), top = std::min(y1, y2);
  int64_t w = int64_t(std::max(x1, x2)) - left + 1, h = int64_t(std::max(y1, y2)) - top + 1;
  if (w > kMaxSpriteSide || h > kMaxSpriteSide) return s;
  s.width = int(w);
  s.height = int(h);
  s.pixels.assign(size_t(w * h), 0);
  // Row by row over the part on screen; the rest stays 0.
  const int64_t x0 = std::max<int64_t>(left, 0), x1End = std::min<int64_t>(left + w, kWidth);
  const int64_t y0 = std::max<int64_t>(top, 0), y1End = std::min<int64_t>(top + h, height_);
  if (x0 >= x1End || y0 >= y1End) return s;
  if (Waits(y0, y1End - 1)) SettleRows(y0, y1End - 1);
  const uint8_t* px = pages_[size_t(active_)].data();
  for (int64_t y = y0; y < y1End; ++y) {
    std::memcpy(&s.pixels[size_t((y - top) * w + (x0 - left))],
                px + size_t(y) * kWidth + size_t(x0), size_t(x1End - x0));
  }
  return s;
}

void Screen::PutXor(int x, int y, const Sprite& sprite) {
  // Guards the indexing below against a sprite with fewer pixels than its sides claim.
  if (sprite.pixels.size() < size_t(sprite.width) * size_t(sprite.height)) return;
  uint8_t* px = activeRaw();
  // Rows are stamped only if some column of the sprite is on the page.
  const bool across = int64_t(x) + sprite.width > 0 && x < kWidth;
  for (int j = 0; j < sprite.height; ++j) {
    int64_t sy = int64_t(y) + j;
    if (sy < 0 || sy >= height_) continue;
    if (across) Touch(sy);
    for (int i = 0; i < sprite.width; ++i) {
      int64_t sx = int64_t(x) + i;
      if (sx < 0 || sx >= kWidth) continue;
      uint8_t& d = px[size_t(sy) * kWidth + size_t(sx)];
      // In modes 9 and 8, putting the same sprite again restores the background: 5 ^ 3 = 6, then 6
      // ^ 3 = 5.
      d = uint8_t(Colour(d ^ sprite.pixels[size_t(j) * size_t(sprite.width) + size_t(i)]));
    }
  }
}

void Screen::PutPart(const Sprite& picture, int x1, int y1, int x2, int y2) {
  if (picture.pixels.size() < size_t(picture.width) * size_t(picture.height)) return;
  const int left = std::max({std::min(x1, x2), 0}),
            right = std::min({std::max(x1, x2), kWidth - 1, picture.width - 1});
  const int top = std::max(std::min(y1, y2), 0),
            bottom = std::min({std::max(y1, y2), height_ - 1, picture.height - 1});
  if (left > right || top > bottom) return;
  uint8_t* px = activeRaw();
  for (int y = top; y <= bottom; ++y) {
    Touch(y);
    std::memcpy(px + size_t(y) * kWidth + size_t(left),
                picture.pixels.data() + size_t(y) * size_t(picture.width) + size_t(left),
                size_t(right - left + 1));
  }
}

}  // namespace kivo::gfx
