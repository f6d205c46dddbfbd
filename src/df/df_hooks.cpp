#include "df/df_hooks.h"

#include "df/edit_object.h"
#include "df/phg_entry.h"
#include "symbols/station_drawing.h"

namespace kivo {

bool DfPlotUnit(State& st, Platform& p, int row, int mode) {
  return DfPlotRow(st, p, row, mode);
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
