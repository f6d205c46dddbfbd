#include "df/df_hooks.h"

#include <string_view>

#include "df/edit_object.h"
#include "df/phg_entry.h"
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
  UiHooks& h = st.ui.hooks;
  h.objectEntry = ObjectEntry;
  h.phgEntry = [](State& s, Platform& p) {
    Record80 own(s.ui.storeBuffer.empty() ? s.tables.stationRecord[0].str() : s.ui.storeBuffer);
    PhgEntry(s, p, 1, own);
    s.tables.stationRecord[0] = own;
    s.ui.storeBuffer = own.str();
  };
  h.dfEntry = [](State& s, Platform& p) {
    Record80 record(s.ui.storeBuffer);
    DfEntry(s, p, record);
    s.ui.storeBuffer = record.str();
  };
  h.stationEdit = [](State& s, Platform& p, std::string& storeBuffer) {
    EditObject(s, p, storeBuffer, s.tables.currentStation);
  };

  // While the DF plot is on, the map shows the DF reports only.
  auto previous = st.hooks.drawUnit;
  st.hooks.drawUnit = [previous](State& s, Platform& p, int row, int mode) {
    if (s.map.dfPlotOn != 0) return DfPlotUnit(s, p, row, mode);
    return previous ? previous(s, p, row, mode) : true;
  };
}

}  // namespace kivo
