#include "core/prompt.h"
#include "maps/map_index.h"
#include "setup/status_rows.h"
#include "transmit/paths.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

void FindChoice(State& st, Platform& p) {
  UiHooks& h = st.ui.hooks;
  const int result = Find(st, p);
  st.screen.lastCommand = "G";
  if (result >= 1 && result <= 4) {
    // The page that holds the found row, the list cursor on it, and its menu.
    if (result == 1) {
      st.pages.statusFirst = st.ui.findFirstRow;
      ui::Call(h.showStatus, st, p);
    } else {
      st.pages.posFirst = st.ui.findFirstRow;
      ShowPageFor(st, p, result == 2 ? "H" : result == 3 ? "D" : "P");
    }
    ui::Call(h.listCursorFound, st, p, st.ui.foundPageLine);
    if (result == 1) {
      LListMenu(st, p);
    } else {
      CmdsMenu(st, p);
    }
    st.ui.findResult = 0;
    return;
  }
  switch (result) {
    case 5:
      ui::Call(h.goToStation, st, p);
      break;
    case 6:
      SelectMap(st, p);
      ui::Call(h.markGridSquare, st, p);
      break;
    default:
      break;
  }
  st.ui.findResult = 0;
}

void CommChoice(State& st, Platform& p) {
  const Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "COMMunicate with Internet or TNC port");
  if (key == "T" || key.empty()) {
    if (ui::On(s.tncPresent)) {
      ShowBottomLine(st, p, "Entering CMD: mode...", 14);
      ui::Call(st.ui.hooks.tncTerminal, st, p);
    }
  } else if (key == "I") {
    if (ui::On(s.telnetPresent)) {
      ShowBottomLine(st, p, "Entering INTERNET Telnet mode...", 14);
      ui::Call(st.ui.hooks.internetTerminal, st, p);
      st.loop.downloadCount = 1;
      p.screen.PrintAt(20, 1, "Downloading old Packets first: ", s.foreColour);
    }
  } else if (ui::On(s.telnetPresent)) {
    ui::Call(st.ui.hooks.internetHelpLine, st, p);
  }
}

}  // namespace

void OperationsMenu(State& st, Platform& p) {
  const std::string key =
      PromptKey(st, p, "OPERATIONS:  COMM, Digipath, (E), Find, Ping, Query, ReplayTrks");
  if (key == "F") {
    FindChoice(st, p);
    return;
  }
  if (key == "D") {
    PathMenu(st, p);
  } else if (key == "P") {
    std::string ping = "Ping!-CQ";
    SendPkt(st, p, 1, ping);
  } else if (key == "Q") {
    QueryCommand(st, p);
  } else if (key == "R") {
    st.files.replaySource.clear();
    st.files.replayMode = 0;
    ui::Call(st.ui.hooks.replayMemory, st, p);
  } else if (key == "U") {
    ShowPromptLine(st, p, "UNPROTO changed to OPS-DIGI-ENTER", 14);
  } else if (key == "C" && !ui::On(st.settings.locked)) {
    CommChoice(st, p);
  }
  if (key == "E") {
    ShowSavedPaths(st, p);
  } else {
    StatusRows(st, p);
  }
  ShowBottomLine(st, p, "", 0);
}

}  // namespace kivo
