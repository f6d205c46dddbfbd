#include "ui/dispatch_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/map_index.h"
#include "support/test_station.h"
#include "ui/menus.h"

namespace kivo {
namespace {

// A station whose page hooks only record which page was asked for.
struct Recorder {
  test::TestStation t;
  std::vector<std::string> calls;

  Recorder() {
    UiHooks& h = t.state.ui.hooks;
    auto rec = [this](const char* name) {
      return [this, name](State&, Platform&) { calls.emplace_back(name); };
    };
    h.showPositions = rec("P");
    h.showHeard = rec("H");
    h.showDigis = rec("D");
    h.showStatus = rec("L");
    h.showAll = [this](State&, Platform&, bool) { calls.emplace_back("A"); };
    h.showBulletins = rec("B");
    h.goToStation = rec("goto");
    h.recentreAtCursor = rec("recentre");
    h.cursorReadout = rec("readout");
    h.moveCursor = [this](State&, Platform&, float north, float west) {
      calls.push_back("cursor " + std::to_string(static_cast<int>(north)) + " " +
                      std::to_string(static_cast<int>(west)));
    };
    t.state.settings.mapRange = 64;
    t.state.map.borderRange = 64;
  }
  void Dispatch() { DispatchKey(t.state, t.platform); }
};

TEST(DispatchKey, TakesAtMostOneKeyPerPass) {
  Recorder r;
  r.t.keys.Type("HL");
  r.Dispatch();
  EXPECT_EQ(r.calls, std::vector<std::string>{"H"});
  EXPECT_EQ(r.t.keys.pending(), 1u);
  r.Dispatch();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"H", "L"}));
}

TEST(DispatchKey, NoKeyMeansNoAfterKeyDuties) {
  Recorder r;
  State& st = r.t.state;
  st.screen.currentPage = "POSITS";
  st.tables.selectedStation = 4;
  st.loop.lastKeyTime = -1;
  r.Dispatch();
  EXPECT_EQ(st.tables.selectedStation, 4);
  EXPECT_EQ(st.loop.lastKeyTime, -1);
}

TEST(DispatchKey, AfterKeyDutiesFollowUnassignedKeys) {
  const struct {
    const char* page;
    bool resets;
  } kCases[] = {{"POSITS", true}, {"READ", true}, {"MAP", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    Recorder r;
    State& st = r.t.state;
    st.screen.currentPage = c.page;
    st.tables.selectedStation = 4;
    st.map.bordersView = -1;
    st.map.bordersFilled = -1;
    st.symbols.showAllStations = 0;
    st.loop.downloadCount = 7;
    r.t.keys.Type("Z");
    r.Dispatch();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(st.loop.lastKeyTime, r.t.clock.Seconds());
    EXPECT_EQ(st.loop.downloadCount, 0);
    EXPECT_EQ(st.screen.lastCommand, "");
    EXPECT_EQ(st.tables.selectedStation, c.resets ? -1 : 4);
    EXPECT_EQ(st.map.bordersView, c.resets ? 0 : -1);
    EXPECT_EQ(st.map.bordersFilled, c.resets ? 0 : -1);
    EXPECT_EQ(st.symbols.showAllStations, c.resets ? -1 : 0);
  }
}

TEST(DispatchKey, DozingScreenSaysSoAfterEveryKey) {
  Recorder r;
  r.t.state.screen.textScreen = true;
  r.t.state.screen.currentPage = "MAP";
  r.t.keys.Type("Z");
  r.Dispatch();
  EXPECT_EQ(r.t.state.screen.currentPage, "DOZ");
}

TEST(DispatchKey, AKeyKeptByTheMapDrawingComesBeforeTheKeyboard) {
  Recorder r;
  // The page hook stands in for a map drawing that a typed key ended.
  r.t.state.ui.hooks.showAll = [&](State& st, Platform&, bool) {
    r.calls.emplace_back("A");
    st.loop.lineBuffer = "b";
  };
  r.t.keys.Type("AL");
  r.Dispatch();
  EXPECT_EQ(r.t.state.ui.keptKey, "b");
  r.t.state.loop.lineBuffer.clear();  // as the main loop does between passes
  r.Dispatch();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(r.t.keys.pending(), 1u) << "the typed L waits for the next pass";
}

TEST(DispatchKey, DigitPresets) {
  const struct {
    const char* key;
    bool stored;
    bool recalled;
    const char* cursor;  // the cursor move the key also makes
  } kCases[] = {
      {"5", false, false, nullptr},       {"5", true, true, nullptr},
      {"8", true, true, "cursor 20 0"},   {"8", false, false, "cursor 20 0"},
      {"4", false, false, "cursor 0 20"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + (c.stored ? " stored" : " empty"));
    Recorder r;
    State& st = r.t.state;
    st.settings.centerLat = 10;
    const int digit = c.key[0] - '0';
    if (c.stored) {
      ReadMapIndex(st, r.t.platform);  // the start-up's: a recall draws a map
      st.map.mapPresets[static_cast<std::size_t>(digit)] = MapPreset{39.5f, 76.25f, 16};
      if (digit == 5) st.settings.mapPresets[1] = MapPreset{39.5f, 76.25f, 16};
    }
    r.t.keys.Type(c.key);
    r.Dispatch();
    EXPECT_EQ(st.settings.centerLat, c.recalled ? 39.5f : 10.0f);
    if (c.recalled) {
      EXPECT_EQ(st.settings.mapRange, 16);
      EXPECT_EQ(st.map.borderRange, 16);
    }
    const bool moved = !r.calls.empty() && r.calls.front().rfind("cursor", 0) == 0;
    EXPECT_EQ(moved, c.cursor != nullptr);
    if (c.cursor != nullptr && moved) {
      EXPECT_EQ(r.calls.front(), c.cursor);
    }
  }
}

TEST(DispatchKey, PagingKeyTable) {
  const struct {
    const char* page;
    const char* key;
    const char* pageAnswer;  // what the list side leaves in LastCommand
    float range;
    const char* call;
  } kCases[] = {
      {"MAP", "{PgUp}", "", 128, "recentre"},
      {"MAP", "{PgDn}", "", 32, "recentre"},
      {"MAP", "{Ctrl-PgUp}", "", 512, "recentre"},
      {"MAP", "{Ctrl-PgDn}", "", 8, "recentre"},
      {"MAP", "{Home}", "", 64, "recentre"},
      {"READ", "{PgDn}", "", 32, "recentre"},
      {"POSITS", "{PgDn}", "P", 64, "P"},
      {"POHEARD", "{PgUp}", "H", 64, "H"},
      {"POD", "{Ctrl-PgDn}", "D", 64, "D"},
      {"LSL", "{PgDn}", "L", 64, "L"},
      {"ALL", "{PgUp}", "A", 64, "A"},
      {"LSL", "{Home}", "C", 64, "goto"},
      {"POSITS", "{Home}", "C", 64, "goto"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.key);
    Recorder r;
    State& st = r.t.state;
    st.screen.currentPage = c.page;
    int scanSeen = 0;
    st.ui.hooks.pagingKey = [&](State& s, Platform&, int scanCode) {
      scanSeen = scanCode;
      s.screen.lastCommand = c.pageAnswer;
      return true;
    };
    r.t.keys.Type(c.key);
    r.Dispatch();
    EXPECT_EQ(st.settings.mapRange, c.range);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0], c.call);
    EXPECT_EQ(scanSeen != 0, IsPagedList(c.page));
  }
}

TEST(DispatchKey, MapRangeStaysFiniteUnderRepeatedZoom) {
  Recorder r;
  r.t.state.screen.currentPage = "MAP";
  for (int i = 0; i < 40; ++i) {
    r.t.keys.Type("{Ctrl-PgUp}");
    r.Dispatch();
    r.t.state.screen.currentPage = "MAP";
  }
  EXPECT_LE(r.t.state.settings.mapRange, 65536);
  for (int i = 0; i < 80; ++i) {
    r.t.keys.Type("{Ctrl-PgDn}");
    r.Dispatch();
    r.t.state.screen.currentPage = "MAP";
  }
  EXPECT_GT(r.t.state.settings.mapRange, 0);
}

TEST(DispatchKey, EnterOpensTheMenuOfThePage) {
  Recorder r;
  State& st = r.t.state;
  int hooked = 0;
  st.ui.hooks.hookAtCursor = [&](State&, Platform&) { ++hooked; };
  st.screen.currentPage = "MAP";
  r.t.keys.Type("{Enter}");
  r.Dispatch();
  EXPECT_EQ(hooked, 1);
  // On the status page Enter asks the L-LIST question for the cursor row.
  st.screen.currentPage = "LSL";
  st.tables.statusCount = 1;
  st.tables.statusTable[1].Set("N0CALL   ");
  st.ui.hooks.listCursorRow = [](const State&) { return 1; };
  r.t.keys.Type("{Enter}A");
  r.Dispatch();
  EXPECT_EQ(r.t.keys.pending(), 0u) << "the menu took its answer";
}

TEST(DispatchKey, GGoesToTheTrackedStationOrTheOwnStation) {
  const struct {
    int trackedRow;
    int expected;
  } kCases[] = {{-1, 0}, {2, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.trackedRow);
    Recorder r;
    State& st = r.t.state;
    st.tables.stationCount = 3;
    for (int row = 0; row <= 3; ++row)
      st.tables.stationRecord[row].Set("CALL" + std::to_string(row));
    if (c.trackedRow > 0) st.tables.stationRecord[c.trackedRow].SetAt(10, 'T');
    st.screen.currentPage = "POSITS";
    st.settings.mapRange = 256;
    r.t.keys.Type("G");
    r.Dispatch();
    EXPECT_EQ(st.tables.currentStation, c.expected);
    EXPECT_EQ(st.settings.mapRange, 32) << "limited when pressed away from the map";
    EXPECT_EQ(r.calls, std::vector<std::string>{"goto"});
  }
}

TEST(DispatchKey, NewBulletinReminderAtMostEveryTenSeconds) {
  Recorder r;
  State& st = r.t.state;
  st.messages.newBulletinFlag = true;
  st.screen.currentPage = "MAP";
  r.t.keys.Type("Z");
  r.Dispatch();
  const double first = st.ui.bulletinNoticeTime;
  EXPECT_GT(first, 0);
  r.t.keys.Type("Z");
  r.Dispatch();
  EXPECT_EQ(st.ui.bulletinNoticeTime, first);
  r.t.clock.Advance(11);
  r.t.keys.Type("Z");
  r.Dispatch();
  EXPECT_GT(st.ui.bulletinNoticeTime, first);
}

TEST(Find, MatchesTheLastCallWithThePrefix) {
  Recorder r;
  State& st = r.t.state;
  st.screen.currentPage = "MAP";
  st.tables.stationCount = 4;
  const char* calls[] = {"N0CALL", "K1ABC", "W2XYZ", "KB3DEF", "N4QQ"};
  for (int row = 0; row <= 4; ++row) st.tables.stationRecord[row].Set(calls[row]);
  r.t.keys.Type("k{Enter}");
  EXPECT_EQ(Find(st, r.t.platform), 5);
  EXPECT_EQ(st.tables.currentStation, 3);
}

TEST(Find, GridSquareRangeLimits) {
  const struct {
    float before;
    float after;
  } kCases[] = {{100, 64}, {1000, 512}, {256, 256}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.before);
    Recorder r;
    State& st = r.t.state;
    st.settings.mapRange = c.before;
    r.t.keys.Type("[FN20{Enter}");
    EXPECT_EQ(Find(st, r.t.platform), 6);
    EXPECT_EQ(st.settings.mapRange, c.after);
    EXPECT_NEAR(st.settings.centerLat, 40.5, 1.5);
    EXPECT_NEAR(st.settings.centerLon, 75, 2);
  }
}

TEST(Find, NothingFoundSaysSo) {
  Recorder r;
  r.t.state.screen.currentPage = "MAP";
  r.t.keys.Type("ZZ9{Enter}");
  EXPECT_EQ(Find(r.t.state, r.t.platform), 0);
}

TEST(DosShell, KeepsTheTextRows) {
  Recorder r;
  State& st = r.t.state;
  st.screen.textRows = 43;
  st.screen.maxTextRows = 43;
  st.screen.rowHeight = 8;
  r.t.screen.SetTextRows(43);
  DosShell(st, r.t.platform);
  EXPECT_EQ(r.t.shell.calls(), 1);
  EXPECT_EQ(st.screen.textRows, 43);
  EXPECT_EQ(st.screen.rowHeight, 8);
}

// F7 between the two row modes; the text grid of the screen always follows.
TEST(DispatchKey, F7TogglesTheTextRows) {
  const struct {
    int maxRows, rows;  // before the key
    int rowsAfter, heightAfter;
  } kCases[] = {
      {43, 43, 25, 14},
      {43, 25, 43, 8},
      // A configuration that keeps 25 rows on a display that started in 43.
      {25, 43, 25, 14},
      {25, 25, 25, 14},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.maxRows) + " " + std::to_string(c.rows));
    Recorder r;
    State& st = r.t.state;
    st.screen.maxTextRows = c.maxRows;
    st.screen.textRows = c.rows;
    st.screen.rowHeight = c.rows == 43 ? 8 : 14;
    r.t.screen.SetTextRows(c.rows);
    r.t.keys.Type("{F7}");
    r.Dispatch();
    EXPECT_EQ(st.screen.textRows, c.rowsAfter);
    EXPECT_EQ(st.screen.rowHeight, c.heightAfter);
    EXPECT_EQ(r.t.screen.textRows(), c.rowsAfter);
  }
}

TEST(SaveView, StoresOnlyTheOfferedDigits) {
  const struct {
    const char* key;
    int slot;  // settings.mapPresets index, -1 none
  } kCases[] = {{"3", 0}, {"9", 3}, {"4", -1}, {"{Enter}", -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    Recorder r;
    State& st = r.t.state;
    st.settings.centerLat = 33;
    r.t.keys.Type(c.key);
    SaveViewPrompt(st, r.t.platform);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(st.settings.mapPresets[i].lat, i == c.slot ? 33 : 0);
  }
}

}  // namespace
}  // namespace kivo
