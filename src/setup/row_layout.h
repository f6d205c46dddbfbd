#pragma once

#include <cmath>

namespace kivo {

// Pixel rows of the text rows that prompts, notices and the status rows
// frame, for the current RowHeight and TextRows. Text row r covers pixel
// rows RowHeight x (r - 1) up to RowHeight x r.
struct RowLayout {
  int rowHeight = 14;
  int textRows = 25;
  // Top rows: h, 2h, 3h, 4h, 5h and 3h + 4.
  int top1 = 14, top2 = 28, top3 = 42, top4 = 56, top5 = 70, top3Plus4 = 46;
  // Bottom rows: h x (TextRows - k).
  int bottom7 = 252, bottom6 = 266, bottom4 = 294, bottom3 = 308, bottom2 = 322, bottom1 = 336;
  int lastPixel = 349;  // h x TextRows - 1
};

inline RowLayout ComputeRowLayout(float rowHeight, int textRows) {
  auto px = [rowHeight](double rows) { return static_cast<int>(std::lround(rowHeight * rows)); };
  RowLayout l;
  l.rowHeight = px(1);
  l.textRows = textRows;
  l.top1 = px(1);
  l.top2 = px(2);
  l.top3 = px(3);
  l.top4 = px(4);
  l.top5 = px(5);
  l.top3Plus4 = px(3) + 4;
  l.bottom7 = px(textRows - 7);
  l.bottom6 = px(textRows - 6);
  l.bottom4 = px(textRows - 4);
  l.bottom3 = px(textRows - 3);
  l.bottom2 = px(textRows - 2);
  l.bottom1 = px(textRows - 1);
  l.lastPixel = px(textRows) - 1;
  return l;
}

// First pixel row of text row r (1-based).
inline int RowTopPixel(float rowHeight, int row) {
  return static_cast<int>(std::lround(rowHeight * (row - 1)));
}

}  // namespace kivo
