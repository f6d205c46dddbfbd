#include <algorithm>

#include "decode/outgoing.h"
#include "maps/map_index.h"
#include "maps/menus.h"
#include "maps/mouse_steer.h"
#include "maps/navigation.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "setup/menus.h"
#include "setup/status_rows.h"
#include "symbols/cursor.h"
#include "ui/dispatch_key.h"
#include "ui/help.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr float kArrowCursorSteps = 5;
// Ranges the paging keys may reach: far beyond any map, but never 0 or infinite.
constexpr float kMinRange = kMinMapRange;
constexpr float kMaxRange = kMaxMapRange;

void ToggleTextRows(UiParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  const int before = sc.textRows;
  sc.textRows = sc.textRows != sc.maxTextRows ? sc.maxTextRows : 25;
  // The row height goes with the rows: a configuration that keeps 25 rows on a
  // display started in 43 must not leave 25 rows of the small font.
  sc.rowHeight = (sc.textRows == 43 ? 8 : 14) * sc.screenYScale;
  if (sc.maxTextRows == 43 || sc.textRows != before) {
    RowGeometry(st, p);
    st.screen.mapStale = true;
  }
}

void DozeKey(UiParts& st, Platform& p) {
  if (st.screen.textScreen) {
    LeaveDoze(st, p);
    ShowStatusPage(st, p);
    return;
  }
  st.screen.textScreen = true;
  p.screen.SetPages(0, 0);
  st.screen.visiblePage = 0;
  p.screen.Clear();
  st.screen.mapStale = true;
}

void SetupKey(UiParts& st, Platform& p) {
  SetupMenu(st, p);
  st.error.errorCode = 0;
  // SETUP's SAVE has written the configuration already.
  if (st.screen.lastCommand == "DoPos") {
    ShowPositionsPage(st, p);
    StatusRows(st, p);
  }
}

}  // namespace

float MapPagingFactor(int scanCode) {
  switch (scanCode) {
    case scan::kPgUp:
      return 2;
    case scan::kPgDn:
      return 0.5f;
    case scan::kCtrlPgUp:
      return 8;
    case scan::kCtrlPgDn:
      return 0.125f;
    case scan::kHome:
      // Home has factor 1, not 0: it counts as a paging key and recentres the map without changing
      // its range.
      return 1;
    default:
      return 0;
  }
}

bool PagingKeys(UiParts& st, Platform& p, int scanCode) {
  const float factor = MapPagingFactor(scanCode);
  if (factor == 0) return false;
  if (IsPagedList(st.screen.currentPage)) {
    if (!PagingKey(st, p, scanCode)) return false;
  } else {
    Settings& s = st.settings;
    s.mapRange = std::clamp(s.mapRange * factor, kMinRange, kMaxRange);
    st.map.borderRange = std::clamp(st.map.borderRange * factor, kMinRange, kMaxRange);
    st.screen.lastCommand.clear();
  }
  const std::string letter = st.screen.lastCommand;
  if (letter == "C") {
    GoToStation(st, p);
  } else if (letter == "L" || letter == "D" || letter == "H" || letter == "P" || letter == "A") {
    ShowPageFor(st, p, letter);
  } else {
    RecentreAtCursor(st, p);
  }
  return true;
}

void ExtendedKey(UiParts& st, Platform& p, int scanCode) {
  const std::string key{'\0', static_cast<char>(scanCode)};
  if (ui::On(st.settings.telnetPresent)) NetExtendedKey(st, p, key);
  if (PagingKeys(st, p, scanCode)) return;
  Tables& t = st.tables;
  const bool onMap = OnMap(st);
  switch (scanCode) {
    case scan::kIns:
      if (t.selectedStation >= 0 && ui::StationRowValid(st, t.selectedStation)) {
        MoveCursor(st, p);
        t.currentStation = t.selectedStation;
        MoveStation(st, p);
      }
      break;
    case scan::kRight:
    case scan::kLeft:
      if (onMap) {
        const float west = scanCode == scan::kLeft ? kArrowCursorSteps : -kArrowCursorSteps;
        StepMapCursor(st, p, 0, west);
      }
      break;
    case scan::kUp:
    case scan::kDown:
      if (onMap) {
        const float north = scanCode == scan::kUp ? kArrowCursorSteps : -kArrowCursorSteps;
        StepMapCursor(st, p, north, 0);
      } else {
        ListCursorKey(st, p, scanCode);
      }
      break;
    case scan::kEnd:
      st.settings.centerLon = st.map.homeLon;
      st.settings.centerLat = st.map.homeLat;
      if (st.map.homeRange > 0) st.settings.mapRange = st.map.homeRange;
      SelectMap(st, p);
      break;
    case scan::Alt('E'):
      if (st.screen.currentPage == "BLTNS") {
        EraseBulletins(st);
        ShowBulletinsPage(st, p);
      }
      break;
    case scan::Alt('S'):
      SetupKey(st, p);
      break;
    case scan::kF1:
      HelpMenu(st, p);
      break;
    case scan::kF2:
      EnterMessage(st, p, true);
      break;
    case scan::kF6:
      st.settings.qrtMode = ~st.settings.qrtMode;
      StatusRows(st, p);
      break;
    case scan::kF7:
      ToggleTextRows(st, p);
      break;
    case scan::kF8:
      st.transmit.hspSwitchTime = 0;
      break;
    case scan::kF9:
      FitAllStations(st);
      if (!st.screen.textScreen) SelectMap(st, p);
      break;
    case scan::kF10:
      DozeKey(st, p);
      break;
    default:
      break;
  }
}

}  // namespace kivo
