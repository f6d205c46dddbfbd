#include "core/prompt.h"
#include "files/replay.h"
#include "maps/map_index.h"
#include "maps/navigation.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "setup/change_path.h"
#include "setup/status_rows.h"
#include "symbols/cursor.h"
#include "transmit/paths.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

void FindChoice(UiParts& st, Platform& p) {
  const int result = Find(st, p);
  st.screen.lastCommand = "G";
  if (result >= 1 && result <= 4) {
    // The page that holds the found row, the list cursor on it, and its menu.
    if (result == 1) {
      st.pages.statusFirst = st.ui.findFirstRow;
      ShowStatusPage(st, p);
    } else {
      st.pages.posFirst = st.ui.findFirstRow;
      ShowPageFor(st, p, result == 2 ? "H" : result == 3 ? "D" : "P");
    }
    ListCursorFound(st, p, st.ui.foundPageLine);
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
      // A station found off the view is brought into it at the same range.
      BringIntoView(st, p);
      GoToStation(st, p);
      break;
    case 6:
      SelectMap(st, p);
      MarkGridSquare(st, p);
      break;
    default:
      break;
  }
  st.ui.findResult = 0;
}

void CommChoice(UiParts& st, Platform& p) {
  const Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "COMMunicate with Internet or TNC port");
  if (key == "T" || key.empty()) {
    if (ui::On(s.tncPresent)) {
      ShowBottomLine(st, p, "Entering CMD: mode...", 14);
      CommTerminal(st, p, ' ', 1, "");
    }
  } else if (key == "I") {
    if (ui::On(s.telnetPresent)) {
      ShowBottomLine(st, p, "Entering INTERNET Telnet mode...", 14);
      LoadNetCredentials(st, p);
      CommTerminal(st, p, ' ', 2, "");
      st.loop.downloadCount = 1;
      p.screen.PrintAt(20, 1, "Downloading old Packets first: ", s.foreColour);
    }
  } else if (ui::On(s.telnetPresent)) {
    ShowBottomLine(
        st, p, " Use alt-S-NET-DIAL, LOGGON and CONNECT commands to store the strings you dial.",
        14);
  }
}

}  // namespace

void OperationsMenu(UiParts& st, Platform& p) {
  const std::string key =
      PromptKey(st, p, "OPERATIONS:  COMM, Digipath, (E), Find, Ping, Query, ReplayTrks");
  if (key == "F") {
    FindChoice(st, p);
    return;
  }
  if (key == "D") {
    PathMenu(st, p);
    // Enter at the path menu: a new path for the TNC itself.
    if (st.screen.lastCommand == "E") ChangePath(st, p);
  } else if (key == "P") {
    std::string ping = "Ping!-CQ";
    SendPkt(st, p, 1, ping);
  } else if (key == "Q") {
    QueryCommand(st, p);
  } else if (key == "R") {
    st.files.replaySource.clear();
    st.files.replayMode = 0;
    ReplayMemory(st, p);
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
