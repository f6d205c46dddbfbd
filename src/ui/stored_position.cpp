#include "ui/stored_position.h"

#include <string>

#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/position.h"
#include "files/history.h"
#include "gfx/screen.h"
#include "maps/plot.h"
#include "pages/pages.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

// Moves the station on a shown map, from where it was to where it is
// reported. False when the station went: the filter keeps it off the map
// and ignored stations are dropped.
bool MoveOnMap(UiParts& st, Platform& p, int row, const Record80& text) {
  Tables& t = st.tables;
  const ScreenState& scr = st.screen;
  if ((scr.currentPage != "MAP" && !scr.twoPages) || scr.textScreen) return true;
  const int activeBefore = p.screen.activePage();
  if (scr.twoPages) p.screen.SetPages(1, scr.visiblePage);
  if (t.stationRecord[row].At(10) == 'T' && TrackLeftView(st, row)) {
    RedrawMap(st, p);
    ShowTopLine(st, p, "   AUTO-TRACK MODE IS ON", 14);
  }
  DrawStationRow(st, p, row, 2);
  t.stationRecord[st.tables.SpareStationRow()] = text;
  const bool shown = DrawStationRow(st, p, st.tables.SpareStationRow(), 1);
  if (scr.twoPages) p.screen.SetPages(activeBefore, scr.visiblePage);
  if (!shown && st.settings.netIgnore != 0) {
    const int before = t.stationCount;
    KillStation(st, p, row);
    p.screen.PrintAt(scr.textRows, 2, "Ignr", 15);
    // The row now holds another station (or none): nothing more to store.
    if (t.stationCount != before) return false;
  }
  return true;
}

}  // namespace

void StorePosition(UiParts& st, Platform& p) {
  // A copy, as storing may change the handover; padded as every record is.
  const Record80 text(st.handover.newPositText);
  StorePosition(st, p, text.view());
}

void StorePosition(UiParts& st, Platform& p, std::string_view newText) {
  const int row = PositionRow(st, newText);
  if (row < 0) return;
  const Record80 text(newText);
  if (InFastAddWindow(st, p.clock)) {
    PutPosition(st, row, text.view());
    return;
  }
  const bool moved = PositChanged(st, p, text.view(), row);
  MarkPosition(st, row, text.view());
  if (!MoveOnMap(st, p, row, text)) return;
  PutPosition(st, row, text.view());
  if (moved) {
    if (TrackHistoryFull(st)) SaveTrackHistory(st, p);
    ExtendTrack(st, row);
  }
  if (st.screen.currentPage == "POSITS" || st.screen.twoPages) ShowListRow(st, p, row, "");
}

}  // namespace kivo
