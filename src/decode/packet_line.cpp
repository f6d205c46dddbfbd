#include "decode/packet_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {
namespace {

// The row as blanks, a frame of colour 0 and then the text would leave it:
// painted once. The text's cells cover the frame where they lie; elsewhere
// the frame falls on blanks, so it only shows on a coloured text background.
bool PaintFramedRow(gfx::Screen& s, int row, int h, int column, std::string_view shown) {
  if (h != s.cellHeight() || row < 1 || row > s.textRows() || column < 3 ||
      column > gfx::kColumns) {
    return false;
  }
  std::array<char, gfx::kColumns> cells;
  cells.fill(' ');
  const std::size_t from = static_cast<std::size_t>(column - 1);
  const std::size_t n = std::min(shown.size(), cells.size() - from);
  if (n > 0) std::memcpy(cells.data() + from, shown.data(), n);
  s.PrintAt(row, 1, std::string_view(cells.data(), cells.size()), 15);
  const int top = (row - 1) * h;
  const int bottom = row * h - 1;
  if (s.textBackground() != 0) {
    const int textLeft = static_cast<int>(from) * 8;
    const int textRight = static_cast<int>(from + n) * 8 - 1;
    for (const int y : {top, bottom}) {
      if (textLeft > 0) s.FillBox(0, y, textLeft - 1, y, 0);
      if (textRight < gfx::kWidth - 1) s.FillBox(textRight + 1, y, gfx::kWidth - 1, y, 0);
    }
    s.FillBox(0, top, 0, bottom, 0);
    s.FillBox(gfx::kWidth - 1, top, gfx::kWidth - 1, bottom, 0);
  }
  s.Locate(row, std::clamp(column + static_cast<int>(shown.size()), 1, gfx::kColumns));
  s.MovePen(gfx::kWidth - 1, bottom);
  return true;
}

}  // namespace

void ShowPacketLine(DecodeParts& st, Platform& p, int column, std::string_view text) {
  if (st.tables.selectedStation >= 0 || st.screen.currentPage == "VIEW" ||
      st.screen.bordersView != 0 || st.screen.textScreen) {
    return;
  }
  if (st.settings.junkFilter != 0) {
    for (char c : text) {
      if (text::Code(c) < ' ') {
        text = "Embedded Ctrl-Chars.  Packet not displayed";
        break;
      }
    }
  }
  const std::string_view shown = text::Left(text, 80 - column);
  const int row = st.screen.textRows;
  if (column > 2) {
    const int h = static_cast<int>(st.screen.rowHeight);
    if (PaintFramedRow(p.screen, row, h, column, shown)) return;
    p.screen.PrintAt(row, 1, std::string(80, ' '), 15);
    p.screen.Box(0, (row - 1) * h, 639, row * h - 1, 0);
  }
  p.screen.PrintAt(row, column, shown, 15);
}

}  // namespace kivo
