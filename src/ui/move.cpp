#include "core/station_table.h"
#include "df/edit_object.h"
#include "text/text.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/stored_position.h"
#include "ui/ui_util.h"

namespace kivo {

void PutOnAir(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  const int row = t.currentStation;
  if (!ui::StationRowValid(st, row)) return;
  Record80 buffer(st.ui.storeBuffer);
  if (row > 0) buffer.SetAt(rec::kType.col, '+');
  st.handover.newPositText = buffer.str();
  StorePosition(st, p);
  const double now = p.clock.Seconds();
  t.stationTxStep[static_cast<std::size_t>(row)] = 5;
  t.stationDueTime[static_cast<std::size_t>(row)] = static_cast<float>(now);
  if (row == 0) {
    st.settings.positInterval = 5;
    st.transmit.positDue = now;
  }
  t.selectedStation = -1;
  ShowHookedDisplay(st, p);
}

void MoveStation(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  const int row = t.currentStation;
  if (!ui::StationRowValid(st, row)) return;
  Record80 buffer = t.stationRecord[static_cast<std::size_t>(row)];
  const char table = buffer.At(rec::kTable.col);
  if (!st.ui.cursorPosText.empty()) {
    buffer.Put(Field{rec::kLat.col, 18}, st.ui.cursorPosText);
    buffer.SetAt(rec::kTable.col, table);
  }
  st.ui.storeBuffer = buffer.str();
  st.loop.lineBuffer.clear();
  EditObject(st, p, st.ui.storeBuffer, row);
  const std::string answer = text::UpperText(st.loop.lineBuffer);
  st.loop.lineBuffer.clear();
  if (answer != "Y" || ui::On(st.settings.locked)) return;
  PutOnAir(st, p);
}

}  // namespace kivo
