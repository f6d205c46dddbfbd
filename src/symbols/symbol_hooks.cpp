#include "symbols/symbol_hooks.h"

#include <algorithm>
#include <string>

#include "core/station_table.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"
#include "symbols/symbol_pages.h"

namespace kivo {
void InstallSymbolHooks(State& st) {
  st.hooks.drawUnit = [](State& s, Platform& p, int row, int mode) {
    EnsureCharGlyphs(s, p);
    float erase = 0;
    return DrwUnit(s, p, erase, row, s.symbols.stationFilter, 0, mode).shown;
  };
  st.hooks.trackLeftView = [](State& s, Platform&, int row) {
    if (row < 0 || row >= kStationRows) return false;
    // The report being stored is the one to follow, when it is this row's.
    const Record80& stored = s.tables.stationRecord[static_cast<size_t>(row)];
    const Record80 incoming(s.handover.newPositText);
    const Record80& r = incoming.Get(1, 9) == stored.Get(1, 9) ? incoming : stored;
    const RecordPosition pos = ReadRecordPosition(r.view());
    return AutoTrack(s, static_cast<float>(pos.lat), static_cast<float>(pos.lon));
  };

  // The command keys that act on the cursor, the hooked station and the symbol pages.
  UiHooks& ui = st.ui.hooks;
  ui.goToStation = GoToStation;
  ui.recentreAtCursor = RecentreAtCursor;
  ui.cursorReadout = MoveCursor;
  ui.hookAtCursor = FindAtCursor;
  ui.hookedDisplay = [](State& s, Platform& p) {
    if (s.tables.selectedStation >= 0) ShowHooked(s, p, s.tables.selectedStation);
  };
  ui.stepHooked = [](State& s, Platform& p, int step) {
    const int from = s.tables.selectedStation >= 0 ? s.tables.selectedStation : 0;
    StepStation(s, p, from + step, step);
  };
  // A cursor step is one pixel of the map scale, so a key moves the ring the
  // same distance on the screen at every range.
  ui.moveCursor = [](State& s, Platform&, float north, float west) {
    const float scale = s.map.mapScaleK > 0 ? s.map.mapScaleK : 1;
    s.map.cursorLat = std::clamp(s.map.cursorLat + north / scale, -90.0f, 90.0f);
    s.map.cursorLon = std::clamp(s.map.cursorLon + west / scale, -180.0f, 180.0f);
  };
  ui.symbolTablePage = SymbolTablePage;
  ui.chooseSymbol = [](State& s, Platform& p) {
    std::string symbol;
    ChooseSymbol(s, p, symbol);
    return symbol;
  };
  ui.justListPage = [](State& s, Platform& p) { JustListPage(s, p, s.symbols.stationFilter); };
}

}  // namespace kivo
