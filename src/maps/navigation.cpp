/*
 * Moves the map view. Both functions copy the cursor position into the view centre and call
 * SelectMap, and GoToStation first puts the cursor on the current station.
 */
#include "maps/navigation.h"

#include "core/station_table.h"
#include "maps/map_index.h"
#include "symbols/cursor.h"

namespace kivo {

void RecentreAtCursor(State& st, Platform& p) {
  st.settings.centerLon = st.map.cursorLon;
  st.settings.centerLat = st.map.cursorLat;
  SelectMap(st, p);
}

void GoToStation(State& st, Platform& p) {
  const int row = st.tables.currentStation;
  if (row < 0 || row >= st.tables.StationRows()) return;
  const RecordPosition pos =
      ReadRecordPosition(st.tables.stationRecord[static_cast<size_t>(row)].view());
  // A zero latitude or longitude counts as no position: the cursor stays put, but the view still
  // centres on it.
  if (pos.lat != 0 && pos.lon != 0) {
    st.map.cursorLat = static_cast<float>(pos.lat);
    st.map.cursorLon = static_cast<float>(pos.lon);
  }
  if (st.screen.lastCommand != "G") {
    st.settings.centerLon = st.map.cursorLon;
    st.settings.centerLat = st.map.cursorLat;
    SelectMap(st, p);
  }
  ShowHooked(st, p, row);
}

}  // namespace kivo
