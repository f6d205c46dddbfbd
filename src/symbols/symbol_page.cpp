#include <string>

#include "core/prompt.h"
#include "gfx/screen.h"
#include "symbols/draw_symbol.h"
#include "symbols/symbol_pages.h"

namespace kivo {
namespace {

// Overlay codes are shown with the overlay "3" to show how one looks.
constexpr std::string_view kShownWithOverlay = "#&>0Aacnsuv^_W";

}  // namespace

void SymbolTablePage(SymbolParts& st, Platform& p) {
  ClearForText(st, p);
  st.screen.currentPage = "SYMBOLS";
  SymbolState& ss = st.symbols;
  ss.tablePageOffset = ss.tablePageOffset == 0 ? 1 : 0;
  const float off = static_cast<float>(ss.tablePageOffset);
  const float yScale = st.screen.screenYScale;
  int cellX = 0, line = 0, cell = 0;
  for (int c = 32; c <= 125; ++c) {
    if (cellX > 590) {
      cellX = 0;
      cell = 0;
      ++line;
    }
    const char code = static_cast<char>(c);
    const float x = 21 + off + static_cast<float>(cellX);
    const float y = 14 * yScale + 8 + off + static_cast<float>(line) * 28 * yScale;
    const bool weather = code == '_' || code == 'W';
    DrawSymbol(st, p.screen, std::string{'/', code}, 0, 0, x, y, weather ? 9 : 15);
    if (code == 'l') {
      DrawSymbol(st, p.screen, "\\l", y + 3, x + 22, x + 34, y + 13, 144);
    } else {
      const char table = kShownWithOverlay.find(code) != std::string_view::npos ? '3' : '\\';
      DrawSymbol(st, p.screen, std::string{table, code}, 0, 0, x + 20, y,
                 code == '_' ? 10
                 : weather   ? 9
                             : 15);
    }
    p.screen.PrintAt(2 + 2 * line, 1 + 9 * cell, std::string(1, code), st.settings.foreColour);
    cellX += 72;
    ++cell;
  }
  p.screen.PrintAt(static_cast<int>(0.88 * st.screen.textRows), 37,
                   "Table [/] for left one, Table [\\] for right", st.settings.foreColour);
}

}  // namespace kivo
