#include "symbols/label_layout.h"

#include <algorithm>

namespace kivo {
namespace {

constexpr std::uint8_t kFree = 0, kReserved = 1, kStation = 2;

bool Inside(const LabelLayout& l, LabelCells at) {
  return at.len > 0 && at.row >= 1 && at.row <= std::min(l.textRows, kLabelGridRows) &&
         at.col >= 1 && at.col + at.len - 1 <= gfx::kColumns;
}

void Mark(LabelLayout& l, LabelCells at, std::uint8_t what) {
  const int first = std::max(at.col, 1), last = std::min(at.col + at.len - 1, gfx::kColumns);
  if (at.row < 1 || at.row > kLabelGridRows) return;
  for (int c = first; c <= last; ++c)
    l.cells[static_cast<std::size_t>((at.row - 1) * gfx::kColumns + c - 1)] = what;
}

bool Free(const LabelLayout& l, LabelCells at) {
  if (!Inside(l, at)) return false;
  for (int c = at.col; c < at.col + at.len; ++c) {
    if (l.cells[static_cast<std::size_t>((at.row - 1) * gfx::kColumns + c - 1)] != kFree)
      return false;
  }
  return true;
}

}  // namespace

void ResetLabels(LabelLayout& layout, int textRows, int cellHeight) {
  layout.cells.fill(kFree);
  layout.placed.clear();
  layout.places.clear();
  layout.base = gfx::Sprite{};
  layout.textRows = textRows;
  layout.cellHeight = cellHeight > 0 ? cellHeight : 14;
}

void ReserveCells(LabelLayout& layout, LabelCells at) {
  Mark(layout, at, kReserved);
}

void NotePlaceName(LabelLayout& layout, LabelCells at) {
  Mark(layout, at, kReserved);
  if (layout.places.size() < layout.cells.size()) layout.places.push_back(at);
}

void KeepMapBase(LabelLayout& layout, const gfx::Screen& screen) {
  layout.base = screen.Get(0, 0, gfx::kWidth - 1, screen.height() - 1);
}

void RemoveStationLabel(LabelLayout& layout, gfx::Screen& screen, std::string_view key) {
  auto it = std::find_if(layout.placed.begin(), layout.placed.end(),
                         [&](const LabelLayout::Placed& p) { return p.key == key; });
  if (it == layout.placed.end()) return;
  const LabelCells at = it->at;
  layout.placed.erase(it);
  Mark(layout, at, kFree);
  const int h = layout.cellHeight;
  screen.PutPart(layout.base, (at.col - 1) * 8, (at.row - 1) * h, (at.col - 1 + at.len) * 8 - 1,
                 at.row * h - 1);
}

std::optional<LabelCells> FindLabelPlace(const LabelLayout& layout, LabelCells classic,
                                         int symbolCol) {
  const int len = classic.len;
  const int centred = symbolCol - len / 2;
  const LabelCells tries[] = {
      classic,
      {classic.row, symbolCol - 2 - len, len},
      {classic.row - 1, centred, len},
      {classic.row + 1, centred, len},
  };
  for (const LabelCells& t : tries) {
    if (Free(layout, t)) return t;
  }
  return std::nullopt;
}

void NoteStationLabel(LabelLayout& layout, std::string_view key, LabelCells at) {
  Mark(layout, at, kStation);
  layout.placed.push_back({std::string(key), at});
}

}  // namespace kivo
