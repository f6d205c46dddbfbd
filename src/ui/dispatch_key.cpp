#include "ui/dispatch_key.h"

#include <algorithm>

#include "core/morse.h"
#include "core/prompt.h"
#include "pages/pages.h"
#include "symbols/cursor.h"
#include "text/text.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr double kBulletinNoticeSpacingSec = 10;

}  // namespace

bool IsPagedList(std::string_view page) {
  return page == "POSITS" || page == "POSITS-J" || page == "POHEARD" || page == "POD" ||
         page == "LSL" || page == "ALL";
}

bool OnMap(const UiParts& st) {
  return st.screen.currentPage == "MAP";
}

void ShowPageFor(UiParts& st, Platform& p, std::string_view letter) {
  if (letter == "L") {
    ShowStatusPage(st, p);
  } else if (letter == "D") {
    ShowDigiPage(st, p);
  } else if (letter == "H") {
    ShowHeardPage(st, p);
  } else if (letter == "P") {
    ShowPositionsPage(st, p);
  } else if (letter == "A") {
    ShowAll(st, p, false);
  } else if (letter == "B") {
    ShowBulletinsPage(st, p);
  } else if (letter == "T") {
    ShowMailListPage(st, p);
  } else if (letter == "V") {
    ShowViewPage(st, p, true);
  }
}

void ShowAll(UiParts& st, Platform& p, bool onlyStation) {
  if (!onlyStation) st.tables.selectedStation = -1;
  ShowAllTrafficPage(st, p);
}

void ShowHookedDisplay(UiParts& st, Platform& p) {
  if (st.tables.selectedStation >= 0) ShowHooked(st, p, st.tables.selectedStation);
}

void StepMapCursor(UiParts& st, Platform& p, float stepsNorth, float stepsWest) {
  // A cursor step is one pixel of the map scale, so a key moves the ring the
  // same distance on the screen at every range.
  const float scale = st.view.mapScaleK > 0 ? st.view.mapScaleK : 1;
  st.view.cursorLat = std::clamp(st.view.cursorLat + stepsNorth / scale, -90.0f, 90.0f);
  st.view.cursorLon = std::clamp(st.view.cursorLon + stepsWest / scale, -180.0f, 180.0f);
  MoveCursor(st, p);
}

void EraseBulletins(UiParts& st) {
  Tables& t = st.tables;
  for (Record80& line : t.bulletinLines) line.Clear();
  t.bulletinCount = 0;
}

void DispatchKey(UiParts& st, Platform& p) {
  UiState& ui = st.ui;
  std::string key;
  if (!ui.keptKey.empty()) {
    // The key that ended a map drawing goes first; the keyboard keeps what
    // was typed after it for the next pass.
    key.swap(ui.keptKey);
    st.loop.lineBuffer.clear();
  } else {
    key = NextKey(st, p);
  }
  if (key.empty()) return;

  st.loop.downloadCount = 0;
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!extended) key = text::UpperText(key.substr(0, 1));
  st.screen.lastCommand = key;
  if (extended) {
    ExtendedKey(st, p, static_cast<unsigned char>(key[1]));
  } else {
    OneCharKey(st, p, key[0]);
  }
  AfterKeyDuties(st, p);
  // A key typed while the map was being drawn ended the drawing; it is the
  // next command (the main loop clears LineBuffer before the next pass).
  if (!st.loop.lineBuffer.empty()) {
    ui.keptKey.swap(st.loop.lineBuffer);
    st.loop.lineBuffer.clear();
  }
}

void AfterKeyDuties(UiParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  st.loop.lastKeyTime = p.clock.Seconds();
  if (sc.textScreen) {
    p.screen.PrintAt(1, 60, " SCREEN is DOZing...", st.settings.foreColour);
    sc.currentPage = "DOZ";
  }
  if (sc.currentPage != "MAP") {
    st.tables.selectedStation = -1;
    st.screen.bordersView = 0;
    st.map.bordersFilled = 0;
    st.symbols.showAllStations = -1;
  }
  if (sc.currentPage == "VIEW") ShowViewPage(st, p, false);
  const double now = p.clock.Seconds();
  if (st.messages.newBulletinFlag && (now - st.ui.bulletinNoticeTime > kBulletinNoticeSpacingSec ||
                                      now < st.ui.bulletinNoticeTime)) {
    ShowTopLine(st, p, "NEW BULLETIN! CK B-PAGE", 13);
    SendCw(st, p, "B");
    st.ui.bulletinNoticeTime = p.clock.Seconds();
  }
  sc.lastCommand.clear();
}

}  // namespace kivo
