#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "gfx/font.h"
#include "gfx/screen.h"

namespace kivo::gfx {
namespace {

// For each font byte, the eight pixel bytes it covers (0xFF where a bit is
// set, leftmost pixel from the high bit) in memory order.
constexpr std::array<uint64_t, 256> MakeCellMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (int b = 0; b < 8; ++b) {
      if (!(bits & (0x80 >> b))) continue;
      const int byte = std::endian::native == std::endian::little ? b : 7 - b;
      m |= uint64_t(0xFF) << (8 * byte);
    }
    masks[size_t(bits)] = m;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kCellMasks = MakeCellMasks();

constexpr uint64_t kEachByte = 0x0101010101010101ULL;

// 0xFF in each byte of v that is zero, 0 in the others.
uint64_t ZeroBytes(uint64_t v) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t nonZeroTop = ((v & kLow7) + kLow7) | v;  // top bit set in each nonzero byte
  return ((~nonZeroTop & ~kLow7) >> 7) * 0xFF;
}

}  // namespace

bool Screen::GlyphInk(int x, int y) const {
  if (!fonts_ || unsigned(x) >= unsigned(kWidth) || y < 0) return false;
  const int h = cellHeight();
  const int row = y / h;
  if (row >= textRows_ || y >= height_) return false;
  if (Waits(y, y)) SettleRows(y, y);
  const Cell& cell = cells_[size_t(active_)][size_t(row * kColumns + x / 8)];
  if (cell.code == 0) return false;
  const uint8_t bits =
      h == 14 ? fonts_->tall[cell.code][size_t(y % h)] : fonts_->short8[cell.code][size_t(y % h)];
  // A pixel drawn over since, in another colour, is no longer ink.
  return (bits & (0x80 >> (x % 8))) != 0 &&
         pages_[size_t(active_)][size_t(y) * kWidth + size_t(x)] == cell.ink;
}

// As GlyphInk pixel by pixel, but eight pixels (a cell) at a time without a
// branch: a row's frame crosses eighty cells on every received line.
void Screen::FrameCellsRow(int x1, int x2, int y, uint8_t c) {
  if (y >= height_) return;
  uint8_t* const px = activeRaw() + size_t(y) * kWidth;
  Touch(y);
  if (!fonts_) {
    std::memset(px + x1, c, size_t(x2 - x1 + 1));
    return;
  }
  const int h = cellHeight();
  const size_t line = size_t(y % h);
  const Cell* const cells = cells_[size_t(active_)].data() + size_t(y / h) * kColumns;
  // Code 0 (nothing printed) has no ink in either font.
  auto inkBits = [&](const Cell& cell) {
    return h == 14 ? fonts_->tall[cell.code][line] : fonts_->short8[cell.code][line];
  };
  auto framePixel = [&](int x) {
    const Cell& cell = cells[size_t(x / 8)];
    if ((inkBits(cell) & (0x80 >> (x % 8))) == 0 || px[x] != cell.ink) px[x] = c;
  };
  int x = x1;
  for (; x <= x2 && x % 8 != 0; ++x) framePixel(x);
  const uint64_t c8 = uint64_t(c) * kEachByte;
  for (; x + 7 <= x2; x += 8) {
    const Cell& cell = cells[size_t(x / 8)];
    const uint8_t bits = inkBits(cell);
    if (bits == 0) {
      std::memcpy(px + x, &c8, sizeof c8);
      continue;
    }
    uint64_t old = 0;
    std::memcpy(&old, px + x, sizeof old);
    const uint64_t keep = kCellMasks[bits] & ZeroBytes(old ^ (uint64_t(cell.ink) * kEachByte));
    const uint64_t framed = (old & keep) | (c8 & ~keep);
    std::memcpy(px + x, &framed, sizeof framed);
  }
  for (; x <= x2; ++x) framePixel(x);
}

bool Screen::FontsLoaded(std::string* whyNot) {
  return InstalledFonts(whyNot) != nullptr;
}

void Screen::Locate(int row, int col) {
  cursorRow_ = std::clamp(row, 1, textRows_);
  cursorCol_ = std::clamp(col, 1, kColumns);
}

// Text cells are painted whole: foreground bits in the colour, the rest in
// the text background, as the PC's graphics-mode text does.
void Screen::DrawCells(int row, int col, std::string_view text, uint8_t fg) {
  if (!fonts_ || row < 1 || row > textRows_ || col < 1 || col > kColumns) return;
  const size_t n = std::min(text.size(), size_t(kColumns - col + 1));
  const int h = cellHeight();
  const uint8_t bg = uint8_t(Colour(textBackground_));
  // Eight pixels at a time, a pixel row across all the cells at once: every
  // packet puts two full text rows on screen.
  const uint64_t bg8 = uint64_t(bg) * kEachByte;
  const uint64_t flip = (uint64_t(fg) * kEachByte) ^ bg8;
  uint8_t* const base = activeRaw() + size_t((row - 1) * h) * kWidth + size_t((col - 1) * 8);
  if (n > 0) TouchRows(int64_t(row - 1) * h, int64_t(row) * h - 1);
  Cell* const cells = cells_[size_t(active_)].data() + size_t((row - 1) * kColumns + (col - 1));
  std::array<const uint8_t*, kColumns> glyphs;
  for (size_t k = 0; k < n; ++k) {
    const auto code = uint8_t(text[k]);
    cells[k] = Cell{code, fg};
    glyphs[k] = h == 14 ? fonts_->tall[code].data() : fonts_->short8[code].data();
  }
  uint8_t* dst = base;
  for (int r = 0; r < h; ++r, dst += kWidth) {
    for (size_t k = 0; k < n; ++k) {
      const uint64_t px = bg8 ^ (kCellMasks[glyphs[k][r]] & flip);
      std::memcpy(dst + 8 * k, &px, sizeof px);
    }
  }
}

void Screen::PrintAt(int row, int col, std::string_view text, int colour) {
  const int64_t len = int64_t(text.size());
  const int64_t first = std::max<int64_t>(0, 1 - int64_t(col));
  const int64_t last = std::min<int64_t>(len, int64_t(kColumns) + 1 - col);
  if (first < last) {
    const std::string_view shown = text.substr(size_t(first), size_t(last - first));
    const uint8_t fg = uint8_t(Colour(colour));
    if (!WaitCells(row, int(col + first), shown, fg)) DrawCells(row, int(col + first), shown, fg);
  }
  Locate(row, int(std::clamp<int64_t>(col + len, 1, kColumns)));
}

void Screen::NewLine() {
  cursorCol_ = 1;
  if (cursorRow_ < textRows_) {
    ++cursorRow_;
    return;
  }
  // Past the last row the text area moves up one row.
  const size_t rowBytes = size_t(cellHeight()) * kWidth;
  uint8_t* px = activeRaw();
  const size_t area = rowBytes * size_t(textRows_);
  TouchRows(0, int64_t(textRows_) * cellHeight() - 1);
  std::memmove(px, px + rowBytes, area - rowBytes);
  std::memset(px + area - rowBytes, Colour(textBackground_), rowBytes);
  Cell* const cells = cells_[size_t(active_)].data();
  std::copy(cells + kColumns, cells + kColumns * textRows_, cells);
  std::fill(cells + kColumns * (textRows_ - 1), cells + kColumns * textRows_, Cell{});
}

void Screen::Print(std::string_view text, int colour) {
  const uint8_t fg = uint8_t(Colour(colour));
  for (char ch : text) {
    if (ch == '\n') {
      NewLine();
    } else if (ch == '\r') {
      cursorCol_ = 1;
    } else {
      DrawCells(cursorRow_, cursorCol_, std::string_view(&ch, 1), fg);
      if (++cursorCol_ > kColumns) NewLine();
    }
  }
}

}  // namespace kivo::gfx
