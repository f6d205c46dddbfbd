#include "station/console_hook.h"

#include "maps/navigation.h"
#include "station/web_details.h"
#include "symbols/cursor.h"
#include "ui/dispatch_key.h"

namespace kivo {

bool HookStation(State& st, Platform& p, std::string_view call) {
  Tables& t = st.tables;
  const int row = StationRowOf(t, call);
  if (row < 0 || row >= t.StationRows()) return false;
  t.currentStation = row;
  if (!OnMap(st)) {
    t.selectedStation = row;
    return true;
  }
  // The redraw looks for a hooked station under the cursor and would let
  // this one go again: hooked only once the view stands around it.
  t.selectedStation = -1;
  st.screen.lastCommand = " ";
  GoToStation(st, p);
  t.selectedStation = row;
  ShowHooked(st, p, row);
  return true;
}

}  // namespace kivo
