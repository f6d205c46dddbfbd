#include "symbols/symbol_hooks.h"

#include <string>

#include "core/station_table.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

void EnsureGlyphs(State& st, Platform& p) {
  if (!st.symbols.charGlyphsLoaded && !st.symbols.charGlyphsTried) {
    st.symbols.charGlyphsTried = true;
    LoadCharGlyphs(st, p);
  }
}

}  // namespace

void InstallSymbolHooks(State& st) {
  st.hooks.drawUnit = [](State& s, Platform& p, int row, int mode) {
    EnsureGlyphs(s, p);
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
  MapHooks& m = st.map.hooks;
  m.drawSymbol = [](State& s, Platform& p, char table, char code, float x, float y, int colour) {
    EnsureGlyphs(s, p);
    DrawSymbol(s, p.screen, std::string{table, code}, 0, 0, x, y, colour);
  };
  m.findAtCursor = [](State& s, Platform& p) {
    ForgetCursor(s);  // the plot has cleared it
    s.symbols.plotFindDone = true;
    FindAtCursor(s, p);
  };
  m.filterBanner = [](State& s, Platform& p) {
    if (s.symbols.showAllStations == 0) JustBanner(s, p);
  };
  m.moveCursor = [](State& s, Platform& p, float lat, float lon) {
    s.map.cursorLat = lat;
    s.map.cursorLon = lon;
    MoveCursor(s, p);
  };
  m.centreCursor = [](State& s, Platform& p) {
    if (!s.symbols.plotFindDone) ForgetCursor(s);
    s.symbols.plotFindDone = false;
    s.map.cursorLat = s.settings.centerLat;
    s.map.cursorLon = s.settings.centerLon;
    MoveCursor(s, p);
  };
  m.rangeRings = [](State& s, Platform& p) { RangeBearing(s, p, true); };
  m.showAllStations = [](State& s) { s.symbols.showAllStations = -1; };
}

}  // namespace kivo
