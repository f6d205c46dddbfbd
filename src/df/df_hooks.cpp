#include "df/df_hooks.h"

#include <string_view>

#include "symbols/station_drawing.h"

namespace kivo {

bool DfPlotUnit(State& st, Platform& p, int row, int mode) {
  if (row < 0 || row >= kStationRows) return true;
  const Record80& r = st.tables.stationRecord[static_cast<std::size_t>(row)];
  const std::string_view v = r.view();
  const std::size_t k = v.find("DFS", 37);
  if (k == std::string_view::npos || k + 3 >= v.size()) return true;
  const char digit = v[k + 3];
  const int strength = digit >= '0' && digit <= '9' ? digit - '0' : 0;
  const int kind = st.map.dfPlotKind;
  if ((kind == 1 && strength == 0) || (kind == 0 && strength != 0)) return true;
  MapState& m = st.map;
  const int kept = m.phgPlotMode;
  m.phgPlotMode = 2;
  float erase = 0;
  const UnitDrawn d = DrwUnit(st, p, erase, row, st.symbols.stationFilter, strength, mode);
  m.phgPlotMode = kept;
  return d.shown;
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
