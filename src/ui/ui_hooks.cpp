#include "decode/message_pages.h"
#include "decode/outgoing.h"
#include "files/backup.h"
#include "pages/pages.h"
#include "symbols/station_drawing.h"
#include "ui/dispatch_key.h"
#include "ui/help.h"
#include "ui/text_page.h"

namespace kivo {

void InstallUiHooks(State& st) {
  UiHooks& h = st.ui.hooks;
  h.showReadPage = ShowReadPage;
  h.showMail = ShowMailListPage;
  h.showPositions = ShowPositionsPage;
  h.showHeard = ShowHeardPage;
  h.showDigis = ShowDigiPage;
  h.showDigisTcpip = [](State& s, Platform& p) {
    s.pages.tcpipOnly = true;
    ShowDigiPage(s, p);
  };
  h.showStatus = ShowStatusPage;
  h.showAll = [](State& s, Platform& p, bool onlyStation) {
    if (!onlyStation) s.tables.selectedStation = -1;
    ShowAllTrafficPage(s, p);
  };
  h.showBulletins = ShowBulletinsPage;
  h.showView = ShowViewPage;
  h.printMenu = PrintMenu;
  h.pagingKey = PagingKey;
  h.listCursorMove = [](State& s, Platform& p, int step) {
    return ListCursorKey(s, p, step < 0 ? scan::kUp : scan::kDown);
  };
  h.listCursorRow = ListCursorRow;
  h.listCursorFound = ListCursorFound;
  h.reprintListRow = [](State& s, Platform& p, int row) { ShowListRow(s, p, row, " Pos"); };
  h.redrawStations = [](State& s, Platform& p) {
    if (OnMap(s)) DrawAllStations(s, p);
  };
  h.enterMessage = [](State& s, Platform& p) { EnterMessage(s, p, false); };
  h.replyMessage = [](State& s, Platform& p) { EnterMessage(s, p, true); };
  h.killIncoming = KillIncoming;
  h.eraseOutgoing = EraseOutgoing;
  h.loadBackup = LoadBackup;
  h.saveBackupDated = [](State& s, Platform& p) { SaveBackup(s, p, NamePrompt::kDated); };
  h.listBackups = [](State& s, Platform& p) {
    if (s.files.hooks.listFiles) {
      s.files.hooks.listFiles(s, p, "BAKS\\*.*");
      return;
    }
    ClearTextPage(s, p);
    ListFilesAt(s, p, "BAKS\\*.*", 1);
  };
  if (!h.goToStation && st.transmit.hooks.goToStation)
    h.goToStation = st.transmit.hooks.goToStation;
  if (!st.map.hooks.helpHint) st.map.hooks.helpHint = MapHelpHint;
}

}  // namespace kivo
