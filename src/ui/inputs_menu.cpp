#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/status.h"
#include "df/edit_object.h"
#include "df/phg_entry.h"
#include "pages/pages.h"
#include "symbols/cursor.h"
#include "transmit/own_reports.h"
#include "ui/menus.h"
#include "ui/stored_position.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

// Puts the store buffer into the current row when the entry made a position of it.
void StoreBuffer(UiParts& st, Platform& p) {
  st.handover.newPositText = st.ui.storeBuffer;
  StorePosition(st, p);
}

void MyDataMenu(UiParts& st, Platform& p) {
  const std::string key = PromptKey(st, p, "INPUT MY:   Posit,  Status");
  if (key == "P") {
    Tables& t = st.tables;
    std::string text18 = st.ui.cursorPosText;
    if (text18.size() != 18) text18 = std::string(t.stationRecord[0].Get(rec::kLat.col, 18));
    // Without a position entered there is nothing to report or put on the air.
    if (!PositionEntry(st, p, text18)) return;
    st.ui.cursorPosText = text18;
    t.currentStation = 0;
    MoveStation(st, p);
  } else if (key == "S") {
    StatusEntry(st, p);
    ShowNewStatusLine(st, p);
  }
}

}  // namespace

void InputsMenu(UiParts& st, Platform& p) {
  if (ui::On(st.settings.locked)) return;
  Tables& t = st.tables;
  const std::string key = PromptKey(st, p, "INPUTS:  AddOBJ, DF, Groups, MYdata>, PwrHtGain");
  if (key == "A") {
    if (ObjectEntry(st, p, st.ui.cursorPosText, st.ui.storeBuffer)) {
      // The new object is the operator's own from now on.
      PutOnAir(st, p);
    }
    return;
  }
  t.currentStation = 0;
  st.ui.storeBuffer = t.stationRecord[0].str();
  if (key == "P") {
    Record80 own(st.ui.storeBuffer);
    PhgEntry(st, p, 1, own);
    t.stationRecord[0] = own;
    st.ui.storeBuffer = own.str();
  } else if (key == "G") {
    std::string prompt = "Enter list of Group calls separated by commas";
    std::string answer;
    float value = 0;
    PromptText(st, p, prompt, answer, value);
    if (!answer.empty()) st.settings.groupCalls = answer;
  } else if (key == "D") {
    Record80 record(st.ui.storeBuffer);
    DfEntry(st, p, record);
    st.ui.storeBuffer = record.str();
    StoreBuffer(st, p);
    MoveCursor(st, p);
  } else if (key == "M") {
    MyDataMenu(st, p);
  }
}

}  // namespace kivo
