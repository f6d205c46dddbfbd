#include "maps/navigation.h"

#include "core/projection.h"
#include "core/station_table.h"
#include "maps/map_index.h"
#include "symbols/cursor.h"

namespace kivo {
namespace {

constexpr float kMapBottom = 336;  // the status rows below belong to no place

}  // namespace

void RecentreAtCursor(MapParts& st, Platform& p) {
  st.settings.centerLon = st.view.cursorLon;
  st.settings.centerLat = st.view.cursorLat;
  SelectMap(st, p);
}

bool InView(MapParts& st, float lat, float lon) {
  const float x = Xval(st, lon);
  const float y = Yval(st, lat);
  return x >= 0 && x < 640 && y >= 0 && y < kMapBottom * st.screen.screenYScale;
}

bool BringIntoView(MapParts& st, Platform& p) {
  const int row = st.tables.currentStation;
  if (row < 0 || row >= st.tables.StationRows()) return false;
  const RecordPosition pos =
      ReadRecordPosition(st.tables.stationRecord[static_cast<size_t>(row)].view());
  if (pos.lat == 0 || pos.lon == 0) return false;
  const float lat = static_cast<float>(pos.lat), lon = static_cast<float>(pos.lon);
  if (InView(st, lat, lon)) return false;
  st.settings.centerLat = lat;
  st.settings.centerLon = lon;
  SelectMap(st, p);
  return true;
}

void GoToStation(MapParts& st, Platform& p) {
  const int row = st.tables.currentStation;
  if (row < 0 || row >= st.tables.StationRows()) return;
  const RecordPosition pos =
      ReadRecordPosition(st.tables.stationRecord[static_cast<size_t>(row)].view());
  if (pos.lat != 0 && pos.lon != 0) {
    st.view.cursorLat = static_cast<float>(pos.lat);
    st.view.cursorLon = static_cast<float>(pos.lon);
  }
  if (st.screen.lastCommand != "G") {
    st.settings.centerLon = st.view.cursorLon;
    st.settings.centerLat = st.view.cursorLat;
    SelectMap(st, p);
  }
  ShowHooked(st, p, row);
}

}  // namespace kivo
