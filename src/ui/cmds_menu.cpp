#include "core/prompt.h"
#include "core/station_table.h"
#include "maps/map_index.h"
#include "maps/menus.h"
#include "maps/navigation.h"
#include "pages/pages.h"
#include "pages/telemetry_pages.h"
#include "platform/key_codes.h"
#include "symbols/cursor.h"
#include "transmit/own_reports.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

// A row holds one mark at a time: 'S' on a row marked 'A' gives 'S', and 'S' again gives a blank.
char ToggleMark(char mark, char letter) {
  return mark == letter ? ' ' : letter;
}

}  // namespace

void CmdsMenu(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  if (st.screen.currentPage.rfind("PO", 0) != 0) return;
  const int row = ListCursorRow(st);
  if (!ui::StationRowValid(st, row)) return;
  t.currentStation = row;
  ShowHookedDisplay(st, p);
  const std::string key =
      PromptKey(st, p, "CMDS: Alarm, Delete, Edit, HOME, Move, Spcl, Track, UPlink, telemetrY");
  st.error.cmdsAnswer = key;
  Record80& record = t.stationRecord[static_cast<std::size_t>(row)];
  const RecordPosition pos = ReadRecordPosition(record.view());
  char mark = record.At(rec::kMark.col);
  bool removed = false;
  if (key == "Y") {
    st.loop.lineBuffer.clear();
    ShowBottomLine(st, p, "", 0);
    ShowTelemetryPage(st, p, record.Get(rec::kCall), "TLM");
    return;
  }
  if (key == "M") {
    SelectMap(st, p);
    t.selectedStation = row;
    ShowHookedDisplay(st, p);
  } else if (key == "H" || key == std::string{'\0', scan::kHome}) {
    ClampRangeForSymbol(st, pos.symbol);
    GoToStation(st, p);
  } else if (key == "E") {
    // From the row in hand rather than whatever record was stored last.
    std::string text18(record.Get(rec::kLat.col, 18));
    if (PositionEntry(st, p, text18)) st.ui.cursorPosText = text18;
    MoveStation(st, p);
  } else if (key == "U") {
    const char type = record.At(rec::kType.col);
    if (type != '+') {
      record.SetAt(rec::kType.col, '+');
      if (ui::On(st.settings.uplinksEnabled)) {
        t.stationTxStep[static_cast<std::size_t>(row)] = 8;
        t.stationDueTime[static_cast<std::size_t>(row)] = static_cast<float>(p.clock.Seconds());
      }
    } else {
      record.SetAt(rec::kType.col, '*');
    }
  } else if (key == "S" || key == "T") {
    mark = ToggleMark(mark, key[0]);
  } else if (key == "A") {
    mark = ToggleMark(mark, 'A');
    if (mark == ' ') {
      t.alarmStation = -1;
      st.transmit.alarmCentred = false;
    }
  } else if (key == "D" && row > 0) {
    KillStation(st, p, row);
    removed = true;
    ShowPositionsPage(st, p);
  }
  st.loop.lineBuffer.clear();
  ShowBottomLine(st, p, "", 0);
  if (!removed && ui::StationRowValid(st, row)) {
    t.stationRecord[static_cast<std::size_t>(row)].SetAt(rec::kMark.col, mark);
    ShowListRow(st, p, row, " Pos");
    ListCursorKey(st, p, scan::kDown);
  }
}

}  // namespace kivo
