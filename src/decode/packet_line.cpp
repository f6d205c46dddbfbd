#include "decode/packet_line.h"

#include <string>

#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

void ShowPacketLine(State& st, Platform& p, int column, std::string_view text) {
  if (st.tables.selectedStation >= 0 || st.screen.currentPage == "VIEW" ||
      st.map.bordersView != 0 || st.screen.textScreen) {
    return;
  }
  const int row = st.screen.textRows;
  if (column > 2) {
    p.screen.PrintAt(row, 1, std::string(80, ' '), 15);
    const int h = static_cast<int>(st.screen.rowHeight);
    p.screen.Box(0, (row - 1) * h, 639, row * h - 1, 0);
  }
  if (st.settings.junkFilter != 0) {
    for (char c : text) {
      if (text::Code(c) < ' ') {
        text = "Embedded Ctrl-Chars.  Packet not displayed";
        break;
      }
    }
  }
  p.screen.PrintAt(row, column, text::Left(text, 80 - column), 15);
}

}  // namespace kivo
