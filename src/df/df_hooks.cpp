#include "df/df_hooks.h"

#include "df/edit_object.h"
#include "df/phg_entry.h"
#include "symbols/station_drawing.h"

namespace kivo {

bool DfPlotUnit(State& st, Platform& p, int row, int mode) {
  return DfPlotRow(st, p, row, mode);
}

void InstallDfHooks(State& st) {
  // While the DF plot is on, the map shows the DF reports only.
  auto previous = st.hooks.drawUnit;
  st.hooks.drawUnit = [previous](State& s, Platform& p, int row, int mode) {
    if (s.map.dfPlotOn != 0) return DfPlotUnit(s, p, row, mode);
    return previous ? previous(s, p, row, mode) : true;
  };
}

}  // namespace kivo
