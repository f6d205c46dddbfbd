#include "core/prompt.h"
#include "core/station_table.h"
#include "maps/map_index.h"
#include "platform/key_codes.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

void LListMenu(State& st, Platform& p) {
  Tables& t = st.tables;
  UiHooks& h = st.ui.hooks;
  const int row = h.listCursorRow ? h.listCursorRow(st) : -1;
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
      ui::Call(h.enterMessage, st, p);
    }
  } else if (key == "D") {
    if (t.statusIndex > 0) {
      DeleteStatus(st);
      if (st.screen.currentPage == "LSL") ui::Call(h.showStatus, st, p);
    }
  } else if (key == "H" || key == std::string{'\0', scan::kHome}) {
    if (known) ui::Call(h.goToStation, st, p);
  } else if (key == "A") {
    if (known) {
      t.selectedStation = station;
      ui::Call(h.showAll, st, p, true);
    }
  } else if (key == "C") {
    if (known) {
      ui::Call(h.goToStation, st, p);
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
