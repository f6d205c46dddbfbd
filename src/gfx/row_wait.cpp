#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/screen.h"

namespace kivo::gfx {

// A read settles what waits: the screen object is never const itself, only
// the reader's view of it, so painting from a const reader is sound.
void Screen::Settle() const {
  if (waitingRows_ != 0) SettleRows(0, int64_t(height_) - 1);
}

void Screen::SettleRows(int64_t y1, int64_t y2) const {
  if (y1 > y2) std::swap(y1, y2);
  if (!Waits(y1, y2)) return;
  const int64_t h = cellHeight();
  const int64_t first = std::max<int64_t>(1, y1 / h + 1);
  const int64_t last = std::min<int64_t>(textRows_, y2 / h + 1);
  if (first > last) return;
  uint64_t rows = waitingRows_;
  rows &= last >= 63 ? ~uint64_t(0) : (uint64_t(2) << last) - 1;
  rows &= ~((uint64_t(1) << first) - 1);
  auto* self = const_cast<Screen*>(this);
  while (rows != 0) {
    const int row = std::countr_zero(rows);
    rows &= rows - 1;
    self->SettleRow(row);
  }
}

void Screen::SettleRow(int row) {
  waitingRows_ &= ~(uint64_t(1) << row);
  if (waitingRows_ == 0) waitBottom_ = -1;
  WaitingRow& w = waiting_[size_t(row)];
  const int count = w.count;
  w.count = 0;
  ++rowsSettled_;
  for (int i = 0; i < count; ++i) {
    const RowOp& op = w.ops[size_t(i)];
    if (op.frame) {
      BoxSpans(op.x1, op.y1, op.x2, op.y2, op.colour);
    } else {
      DrawCells(row, op.col, std::string_view(op.text.data(), op.len), op.colour);
    }
  }
}

bool Screen::WaitCells(int row, int col, std::string_view text, uint8_t fg) {
  if (!fonts_ || row < 1 || row > textRows_ || col < 1 || col > kColumns) return false;
  const bool whole = col == 1 && text.size() >= size_t(kColumns);
  const bool waits = (waitingRows_ >> row) & 1;
  WaitingRow& w = waiting_[size_t(row)];
  if (whole) {
    w.count = 0;  // covered, every pixel of the row
  } else if (!waits || w.count >= kRowOps) {
    return false;
  }
  RowOp& op = w.ops[size_t(w.count++)];
  op.frame = false;
  op.colour = fg;
  op.col = int16_t(col);
  op.len = uint8_t(std::min(text.size(), size_t(kColumns - col + 1)));
  std::memcpy(op.text.data(), text.data(), op.len);
  const int h = cellHeight();
  if (waitingRows_ == 0) {
    waitTop_ = (row - 1) * h;
    waitBottom_ = row * h - 1;
  } else {
    waitTop_ = std::min(waitTop_, (row - 1) * h);
    waitBottom_ = std::max(waitBottom_, row * h - 1);
  }
  waitingRows_ |= uint64_t(1) << row;
  return true;
}

bool Screen::WaitFrame(int x1, int y1, int x2, int y2, uint8_t c) {
  if (waitingRows_ == 0) return false;
  const int h = cellHeight();
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (top < 0 || bottom >= textRows_ * h) return false;
  const int row = top / h + 1;
  if (bottom / h + 1 != row || !((waitingRows_ >> row) & 1)) return false;
  WaitingRow& w = waiting_[size_t(row)];
  if (w.count >= kRowOps) return false;
  RowOp& op = w.ops[size_t(w.count++)];
  op.frame = true;
  op.colour = c;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  return true;
}

}  // namespace kivo::gfx
