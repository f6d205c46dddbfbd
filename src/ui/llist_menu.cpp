#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/outgoing.h"
#include "maps/map_index.h"
#include "maps/navigation.h"
#include "pages/pages.h"
#include "platform/key_codes.h"
#include "symbols/cursor.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

void LListMenu(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  const int row = ListCursorRow(st);
  if (row < 0 || row > t.statusCount || row >= kStatusCapacity) return;
  t.statusIndex = row;
  const std::string call(t.statusTable[static_cast<std::size_t>(row)].Get(1, 9));
  FindStation(st, p, call);
  const int station = t.currentStation;
  const bool known = ui::StationRowValid(st, station);
  const std::string key =
      PromptKey(st, p, "L-LIST HOOKED COMMANDS:  All packets, Create posit, Delete, HOMEmap, Send");
  if (key == "S") {
    if (known) {
      t.selectedStation = station;
      EnterMessage(st, p, false);
    }
  } else if (key == "D") {
    if (t.statusIndex > 0) {
      DeleteStatus(st);
      if (st.screen.currentPage == "LSL") ShowStatusPage(st, p);
    }
  } else if (key == "H" || key == std::string{'\0', scan::kHome}) {
    if (known) GoToStation(st, p);
  } else if (key == "A") {
    if (known) {
      t.selectedStation = station;
      ShowAll(st, p, true);
    }
  } else if (key == "C") {
    if (known) {
      GoToStation(st, p);
    } else if (!Record80(call).Blank()) {
      AddStation(st, p, call);
      SelectMap(st, p);
      t.selectedStation = t.currentStation;
    }
  }
  st.loop.lineBuffer.clear();
  ShowBottomLine(st, p, "", 0);
}

}  // namespace kivo
