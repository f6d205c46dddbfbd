/*
 * Stores two captureless callbacks in the state's hooks, one drawing a row under the current
 * station filter, the other answering for a row through AutoTrack.
 */
#include "symbols/symbol_hooks.h"

#include <string>

#include "core/station_table.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
void InstallSymbolHooks(State& st) {
  st.hooks.drawUnit = [](State& s, Platform& p, int row, int mode) {
    EnsureCharGlyphs(s, p);
    // DrwUnit takes this by reference; 0 means no previous vector is removed, and the radius it
    // returns is dropped.
    float erase = 0;
    return DrwUnit(s, p, erase, row, s.symbols.stationFilter, 0, mode).shown;
  };
  st.hooks.trackLeftView = [](State& s, Platform&, int row) {
    // The row indexes stationRecord below, so one out of range must leave here.
    if (row < 0 || row >= kStationRows) return false;
    // The report being stored is the one to follow, when it is this row's.
    const Record80& stored = s.tables.stationRecord[static_cast<size_t>(row)];
    const Record80 incoming(s.handover.newPositText);
    const Record80& r = incoming.Get(1, 9) == stored.Get(1, 9) ? incoming : stored;
    const RecordPosition pos = ReadRecordPosition(r.view());
    return AutoTrack(s, static_cast<float>(pos.lat), static_cast<float>(pos.lon));
  };
}

}  // namespace kivo
