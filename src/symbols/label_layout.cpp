#include "symbols/label_layout.h"

#include <algorithm>
#include <cmath>

#include "text/text.h"

namespace kivo {
namespace {

constexpr std::uint8_t kFree = 0, kReserved = 1, kStation = 2;
constexpr float kSymbolReach = 7;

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
  const std::uint32_t hash = text::QuickHash(key);
  auto it =
      std::find_if(layout.placed.begin(), layout.placed.end(),
                   [&](const LabelLayout::Placed& p) { return p.hash == hash && p.key == key; });
  if (it == layout.placed.end()) return;
  const LabelCells at = it->at;
  layout.placed.erase(it);
  Mark(layout, at, kFree);
  const int h = layout.cellHeight;
  screen.PutPart(layout.base, (at.col - 1) * 8, (at.row - 1) * h, (at.col - 1 + at.len) * 8 - 1,
                 at.row * h - 1);
}

SymbolCells CellsOfSymbol(const LabelLayout& layout, float x, float y) {
  const float h = static_cast<float>(layout.cellHeight);
  auto row = [h](float py) { return static_cast<int>(std::floor(py / h)) + 1; };
  auto col = [](float px) { return static_cast<int>(std::floor(px / 8)) + 1; };
  // A symbol reaches about 7 pixels from its point each way.
  return {row(y - kSymbolReach), row(y + kSymbolReach), col(x - kSymbolReach),
          col(x + kSymbolReach)};
}

void ReserveSymbol(LabelLayout& layout, const SymbolCells& at) {
  if (at.bottom - at.top > 2 || at.right - at.left > 3) return;
  for (int r = at.top; r <= at.bottom; ++r) {
    const LabelCells cells{r, at.left, at.right - at.left + 1};
    if (Inside(layout, cells)) Mark(layout, cells, kReserved);
  }
}

std::optional<LabelCells> FindLabelPlace(const LabelLayout& layout, LabelCells classic,
                                         const SymbolCells& symbol) {
  const int len = classic.len;
  const int centred = (symbol.left + symbol.right) / 2 - len / 2;
  const LabelCells tries[] = {
      classic,
      {classic.row, symbol.left - 1 - len, len},
      {symbol.top - 1, centred, len},
      {symbol.bottom + 1, centred, len},
  };
  for (const LabelCells& t : tries) {
    if (Free(layout, t)) return t;
  }
  return std::nullopt;
}

void NoteStationLabel(LabelLayout& layout, std::string_view key, LabelCells at) {
  Mark(layout, at, kStation);
  const std::uint32_t hash = text::QuickHash(key);
  for (LabelLayout::Placed& p : layout.placed) {
    if (p.hash == hash && p.key == key) {
      p.at = at;  // drawn again (classic labels are never taken away)
      return;
    }
  }
  layout.placed.push_back({std::string(key), at, hash});
}

}  // namespace kivo
