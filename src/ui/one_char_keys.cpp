#include <algorithm>

#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/beacons.h"
#include "maps/map_index.h"
#include "maps/menus.h"
#include "maps/plot.h"
#include "setup/menus.h"
#include "setup/status_rows.h"
#include "station/main_loop.h"
#include "transmit/paths.h"
#include "transmit/periodic.h"
#include "ui/dispatch_key.h"
#include "ui/help.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr float kDigitCursorSteps = 20;
constexpr float kGoToMaxRange = 32;

// Enter: the menu of the page, or the hook at the cursor on the map.
void EnterKey(State& st, Platform& p) {
  const std::string page = st.screen.currentPage.substr(0, 2);
  if (page == "PO") {
    CmdsMenu(st, p);
  } else if (page == "LS") {
    LListMenu(st, p);
  } else if (page == "MA") {
    ui::Call(st.ui.hooks.hookAtCursor, st, p);
  }
}

// G: the tracked station, or the own station when none is tracked.
void GoToTracked(State& st, Platform& p) {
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
  ui::Call(st.ui.hooks.goToStation, st, p);
}

// N: the next weather station after the one watched.
void NextWeatherStation(State& st, Platform& p) {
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
  ui::Call(st.ui.hooks.weatherWatch, st, p);
  t.selectedStation = -1;
  t.currentStation = found;
  ui::Call(st.ui.hooks.hookedDisplay, st, p);
}

// Space: the whole map again, without any restriction.
void ShowMap(State& st, Platform& p) {
  ScreenState& sc = st.screen;
  st.symbols.stationFilter.clear();
  st.symbols.showAllStations = -1;
  st.map.bordersView = 0;
  st.map.bordersFilled = 0;
  st.map.phgPlotMode = 0;
  st.map.dfPlotOn = 0;
  st.map.borderRange = st.settings.mapRange;
  LeaveDoze(st, p);
  if (sc.twoPages && !st.ui.mapStale && sc.visiblePage == 0) {
    p.screen.SetPages(1, 1);
    sc.visiblePage = 1;
    sc.currentPage = "MAP";
    return;
  }
  SelectMap(st, p);
  st.ui.mapStale = false;
}

void MapsKey(State& st, Platform& p) {
  const int result = MapsMenu(st, p);
  if (result == kMapSaveView) {
    SaveViewPrompt(st, p);
  } else if (result != kMapPendingKey) {
    // A pending paging key stays in LineBuffer and is the next command.
    RunMapMenuResult(st, p, result);
    if (result == kMapNewIndex) StatusRows(st, p);  // it names the map list
  }
}

void ControlsKey(State& st, Platform& p) {
  ControlsMenu(st, p);
  const std::string& choice = st.screen.lastCommand;
  if (choice == "D" || choice == "F") {
    if (st.ui.hooks.redrawStations) {
      st.ui.hooks.redrawStations(st, p);
    } else if (OnMap(st) && st.hooks.drawUnit) {
      for (int r = 0; ui::StationRowValid(st, r); ++r) st.hooks.drawUnit(st, p, r, 1);
    }
  } else if (choice == "P") {
    ui::Call(st.ui.hooks.showPositions, st, p);
  }
}

void WxKey(State& st, Platform& p) {
  const Settings before = st.settings;
  WxMenu(st, p);
  const Settings& s = st.settings;
  if (s.centerLat != before.centerLat || s.centerLon != before.centerLon ||
      s.mapRange != before.mapRange || s.justWx != before.justWx) {
    SelectMap(st, p);
  }
}

void CursorBy(State& st, Platform& p, float north, float west) {
  ui::Call(st.ui.hooks.moveCursor, st, p, north, west);
  ui::Call(st.ui.hooks.cursorReadout, st, p);
}

}  // namespace

void OneCharKey(State& st, Platform& p, char key) {
  UiHooks& h = st.ui.hooks;
  Tables& t = st.tables;
  if (key >= '0' && key <= '9') RecallMapPreset(st, p, key - '0');
  switch (key) {
    case ascii::kEnter:
      EnterKey(st, p);
      break;
    case 'A':
      ui::Call(h.showAll, st, p, false);
      break;
    case 'B':
      ui::Call(h.showBulletins, st, p);
      break;
    case 'C':
      ControlsKey(st, p);
      break;
    case 'D':
      if (t.selectedStation > 0 && ui::StationRowValid(st, t.selectedStation)) {
        KillStation(st, p, t.selectedStation);
        SelectMap(st, p);
      } else {
        ui::Call(h.showDigis, st, p);
      }
      break;
    case 'E':
      ui::Call(h.eraseOutgoing, st, p);
      break;
    case 'F':
      FileMenu(st, p);
      break;
    case 'G':
      GoToTracked(st, p);
      break;
    case 'H':
      ui::Call(h.showHeard, st, p);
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
        ui::Call(h.killIncoming, st, p);
      } else {
        ui::Call(h.showReadPage, st, p);
      }
      break;
    case 'L':
      ui::Call(h.showStatus, st, p);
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
      ui::Call(h.showPositions, st, p);
      break;
    case 'Q':
      Quit(st, p);
      break;
    case 'R':
      ui::Call(h.showReadPage, st, p);
      break;
    case 'S':
      ui::Call(h.enterMessage, st, p);
      break;
    case 'T':
      ui::Call(h.showMail, st, p);
      break;
    case 'U':
      st.screen.currentPage = "VIA";
      ShowTextFile(st, p, "UNPROTO.sys", kHelpSystem);
      ShowSavedPaths(st, p);
      break;
    case 'V':
      ui::Call(h.showView, st, p, true);
      break;
    case 'W':
      WxKey(st, p);
      break;
    case 'X':
      XmtCommand(st, p);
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
      ui::Call(h.stepHooked, st, p, 1);
      break;
    case '-':
    case '<':
    case ',':
      ui::Call(h.stepHooked, st, p, -1);
      break;
    case ']':
      st.map.borderRange /= 2;
      st.map.bordersView = -1;
      RunMapMenuResult(st, p, kMapBorders);
      break;
    case '[':
      st.map.borderRange = std::min(st.map.borderRange * 2, 65536.0f);
      if (ui::On(st.map.bordersView)) {
        RunMapMenuResult(st, p, kMapBorders);
      } else {
        SelectMap(st, p);
      }
      break;
    case '6':
      CursorBy(st, p, 0, -kDigitCursorSteps);
      break;
    case '4':
      CursorBy(st, p, 0, kDigitCursorSteps);
      break;
    case '8':
      CursorBy(st, p, kDigitCursorSteps, 0);
      break;
    case '2':
      CursorBy(st, p, -kDigitCursorSteps, 0);
      break;
    case ascii::kTab:
      if (!st.screen.textScreen) StatusRows(st, p);
      break;
    case ascii::kEsc:
      st.map.cursorLon = st.settings.centerLon;
      st.map.cursorLat = st.settings.centerLat;
      ui::Call(h.cursorReadout, st, p);
      break;
    default:
      break;  // Z and every unassigned key: only the after-key duties
  }
}

}  // namespace kivo
