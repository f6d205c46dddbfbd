#include <algorithm>

#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/beacons.h"
#include "decode/message_pages.h"
#include "decode/outgoing.h"
#include "decode/weather.h"
#include "maps/map_index.h"
#include "maps/menus.h"
#include "maps/navigation.h"
#include "maps/plot.h"
#include "pages/pages.h"
#include "pages/telemetry_pages.h"
#include "setup/menus.h"
#include "setup/status_rows.h"
#include "symbols/cursor.h"
#include "symbols/station_drawing.h"
#include "transmit/paths.h"
#include "transmit/periodic.h"
#include "ui/archived_day.h"
#include "ui/dispatch_key.h"
#include "ui/help.h"
#include "ui/menus.h"
#include "ui/quit.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr float kDigitCursorSteps = 20;
constexpr float kGoToMaxRange = 32;

// Enter: the menu of the page, or the hook at the cursor on the map.
void EnterKey(UiParts& st, Platform& p) {
  const std::string page = st.screen.currentPage.substr(0, 2);
  if (page == "PO") {
    CmdsMenu(st, p);
  } else if (page == "LS") {
    LListMenu(st, p);
  } else if (page == "MA") {
    FindAtCursor(st, p);
  }
}

// G: the tracked station, or the own station when none is tracked.
void GoToTracked(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  int row = 0;
  for (int r = 0; ui::StationRowValid(st, r); ++r) {
    if (t.stationRecord[static_cast<std::size_t>(r)].At(rec::kMark.col) == 'T') row = r;
  }
  if (!OnMap(st)) {
    st.screen.lastCommand = " ";
    st.settings.mapRange = std::min(st.settings.mapRange, kGoToMaxRange);
  }
  t.currentStation = row;
  GoToStation(st, p);
}

// N: the next weather station after the one watched.
void NextWeatherStation(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  int found = -1;
  for (int r = std::max(0, t.wxWatchRow + 1); ui::StationRowValid(st, r); ++r) {
    const char code = t.stationRecord[static_cast<std::size_t>(r)].At(rec::kSymbol.col);
    if (code == '_' || code == 'W') {
      found = r;
      break;
    }
  }
  t.wxWatchRow = found;
  if (found < 0) {
    ShowTopLine(st, p, "", 0);
    return;
  }
  WxWatchReport(st, p);
  t.selectedStation = -1;
  t.currentStation = found;
  ShowHooked(st, p, found);
}

// + and -: the next or previous station of the hooked list.
void StepHooked(UiParts& st, Platform& p, int step) {
  const int from = st.tables.selectedStation >= 0 ? st.tables.selectedStation : 0;
  StepStation(st, p, from + step, step);
}

// Space: the whole map again, without any restriction.
void ShowMap(UiParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  st.symbols.stationFilter.clear();
  st.symbols.showAllStations = -1;
  st.screen.bordersView = 0;
  st.map.bordersFilled = 0;
  st.symbols.phgPlotMode = 0;
  st.symbols.dfPlotOn = 0;
  st.map.borderRange = st.settings.mapRange;
  LeaveDoze(st, p);
  if (sc.twoPages && !st.screen.mapStale && sc.visiblePage == 0) {
    p.screen.SetPages(1, 1);
    sc.visiblePage = 1;
    sc.currentPage = "MAP";
    return;
  }
  SelectMap(st, p);
  st.screen.mapStale = false;
}

void MapsKey(UiParts& st, Platform& p) {
  const int result = MapsMenu(st, p);
  if (result == kMapSaveView) {
    SaveViewPrompt(st, p);
  } else if (result != kMapPendingKey) {
    // A pending paging key stays in LineBuffer and is the next command.
    RunMapMenuResult(st, p, result);
    if (result == kMapNewIndex) StatusRows(st, p);  // it names the map list
  }
}

void ControlsKey(UiParts& st, Platform& p) {
  ControlsMenu(st, p);
  const std::string& choice = st.screen.lastCommand;
  if (choice == "D" || choice == "F") {
    if (OnMap(st)) DrawAllStations(st, p);
  } else if (choice == "P") {
    ShowPositionsPage(st, p);
  }
}

void WxKey(UiParts& st, Platform& p) {
  const Settings before = st.settings;
  WxMenu(st, p);
  const Settings& s = st.settings;
  if (s.centerLat != before.centerLat || s.centerLon != before.centerLon ||
      s.mapRange != before.mapRange || s.justWx != before.justWx) {
    SelectMap(st, p);
  }
}

}  // namespace

void OneCharKey(UiParts& st, Platform& p, char key) {
  Tables& t = st.tables;
  if (key >= '0' && key <= '9') RecallMapPreset(st, p, key - '0');
  switch (key) {
    case ascii::kEnter:
      EnterKey(st, p);
      break;
    case 'A':
      ShowAll(st, p, false);
      break;
    case 'B':
      ShowBulletinsPage(st, p);
      break;
    case 'C':
      ControlsKey(st, p);
      break;
    case 'D':
      if (t.selectedStation > 0 && ui::StationRowValid(st, t.selectedStation)) {
        KillStation(st, p, t.selectedStation);
        SelectMap(st, p);
      } else {
        ShowDigiPage(st, p);
      }
      break;
    case 'E':
      EraseOutgoing(st, p);
      break;
    case 'F':
      FileMenu(st, p);
      break;
    case 'G':
      GoToTracked(st, p);
      break;
    case 'H':
      ShowHeardPage(st, p);
      break;
    case 'I':
      if (!ui::On(st.settings.locked)) InputsMenu(st, p);
      break;
    case 'J':
      st.ui.printTarget = "O";
      JustMenu(st, p);
      break;
    case 'K':
      if (st.screen.currentPage == "READ" && !ui::On(st.settings.locked)) {
        KillIncoming(st, p);
      } else {
        ShowReadPage(st, p);
      }
      break;
    case 'L':
      ShowStatusPage(st, p);
      break;
    case 'M':
      MapsKey(st, p);
      break;
    case 'N':
      NextWeatherStation(st, p);
      break;
    case 'O':
      OperationsMenu(st, p);
      break;
    case 'P':
      ShowPositionsPage(st, p);
      break;
    case 'Q':
      Quit(st, p);
      break;
    case 'R':
      ShowReadPage(st, p);
      break;
    case 'S':
      EnterMessage(st, p, false);
      break;
    case 'T':
      ShowMailListPage(st, p);
      break;
    case 'U':
      st.screen.currentPage = "VIA";
      ShowTextFile(st, p, "UNPROTO.sys", kHelpSystem);
      ShowSavedPaths(st, p);
      break;
    case 'V':
      ShowViewPage(st, p, true);
      break;
    case 'W':
      WxKey(st, p);
      break;
    case 'Y':
      TelemetryKey(st, p);
      break;
    case 'X':
      XmtCommand(st, p);
      break;
    case 'Z':
      ShowArchivedDay(st, p);
      break;
    case '?':
      HelpMenu(st, p);
      break;
    case ' ':
      ShowMap(st, p);
      break;
    case '+':
    case '>':
    case '.':
      StepHooked(st, p, 1);
      break;
    case '-':
    case '<':
    case ',':
      StepHooked(st, p, -1);
      break;
    case ']':
      st.map.borderRange /= 2;
      st.screen.bordersView = -1;
      RunMapMenuResult(st, p, kMapBorders);
      break;
    case '[':
      st.map.borderRange = std::min(st.map.borderRange * 2, 65536.0f);
      if (ui::On(st.screen.bordersView)) {
        RunMapMenuResult(st, p, kMapBorders);
      } else {
        SelectMap(st, p);
      }
      break;
    case '6':
      StepMapCursor(st, p, 0, -kDigitCursorSteps);
      break;
    case '4':
      StepMapCursor(st, p, 0, kDigitCursorSteps);
      break;
    case '8':
      StepMapCursor(st, p, kDigitCursorSteps, 0);
      break;
    case '2':
      StepMapCursor(st, p, -kDigitCursorSteps, 0);
      break;
    case ascii::kTab:
      if (!st.screen.textScreen) StatusRows(st, p);
      break;
    case ascii::kEsc:
      st.view.cursorLon = st.settings.centerLon;
      st.view.cursorLat = st.settings.centerLat;
      MoveCursor(st, p);
      break;
    default:
      break;  // Z and every unassigned key: only the after-key duties
  }
}

}  // namespace kivo
