#include "ui/dispatch_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/map_index.h"
#include "support/test_station.h"
#include "ui/menus.h"

namespace kivo {
namespace {

// A fresh station assembled as the program assembles it, driven one pass at a time.
struct Recorder {
  test::TestStation t;

  Recorder() {
    ReadMapIndex(t.state, t.platform);  // as start-up does: a redraw needs its maps
    // Both ranges start at 64, and the expected values further down are counted from it: one
    // doubling gives 128, one halving 32.
    t.state.settings.mapRange = 64;
    t.state.map.borderRange = 64;
  }
  void Dispatch() { DispatchKey(t.state, t.platform); }
  // Every typed key, one pass each.
  void DispatchAll() {
    while (t.keys.pending() > 0) Dispatch();
  }
  // A reference into the live State, so it shows the page as the latest pass left it.
  const std::string& page() const { return t.state.screen.currentPage; }
};

// The own station in Boston and three others, one of them at 42.5 N 71.5 W.
void FillStations(State& st) {
  // Positions are in degrees and minutes: 4221.00N is 42 + 21/60 = 42.35, and 4230.00N with
  // 07130.00W is 42.5 and 71.5. Tests compare against these decimals, so a changed row needs its
  // expected values changed too.
  const char* rows[] = {
      "K1KIV     =010000z4221.00N/07103.60W-",
      "W1AAA     =010000z4210.00N/07120.00W-",
      "W1BBB     =010000z4230.00N/07130.00W>",
      "W1CCC     =010000z4250.00N/07150.00W-",
  };
  for (int row = 0; row < 4; ++row) st.tables.stationRecord[row].Set(rows[row]);
  // The count is the index of the last row in use: four rows are filled, but row 0 holds the own
  // station.
  st.tables.stationCount = 3;
}

TEST(DispatchKey, TakesAtMostOneKeyPerPass) {
  Recorder r;
  r.t.keys.Type("HL");
  r.Dispatch();
  EXPECT_EQ(r.page(), "POHEARD");
  EXPECT_EQ(r.t.keys.pending(), 1u);
  r.Dispatch();
  EXPECT_EQ(r.page(), "LSL");
}

// POSITS is a page on which a key would reset the selected station, so the surviving 4 and -1 show
// that the duties were skipped, not merely without effect.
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
    st.screen.bordersView = -1;
    st.map.bordersFilled = -1;
    st.symbols.showAllStations = 0;
    st.loop.downloadCount = 7;
    r.t.keys.Type("Z");
    r.Dispatch();
    EXPECT_EQ(r.page(), c.page);
    EXPECT_EQ(st.loop.lastKeyTime, r.t.clock.Seconds());
    EXPECT_EQ(st.loop.downloadCount, 0);
    EXPECT_EQ(st.screen.lastCommand, "");
    EXPECT_EQ(st.tables.selectedStation, c.resets ? -1 : 4);
    EXPECT_EQ(st.screen.bordersView, c.resets ? 0 : -1);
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

// The first pass takes both M and U, because the menu reads its own answer. PgUp is then held in
// keptKey for the second pass.
TEST(DispatchKey, AKeyKeptByTheMapDrawingComesBeforeTheKeyboard) {
  Recorder r;
  r.t.state.screen.currentPage = "MAP";
  // MAPS Up leaves PgUp pending: it is the next command, before the typed L.
  r.t.keys.Type("MUL");
  r.Dispatch();
  // The braces build two characters, a zero and the key code. A plain literal starting with a zero
  // character would convert to an empty string.
  EXPECT_EQ(r.t.state.ui.keptKey, (std::string{'\0', 73}));
  r.t.state.loop.lineBuffer.clear();  // as the main loop does between passes
  r.Dispatch();
  // The kept PgUp doubled the starting range of 64.
  EXPECT_EQ(r.t.state.settings.mapRange, 128);
  // The typed L is still to come: waiting, or kept by the drawing of the new range.
  EXPECT_TRUE(r.t.keys.pending() == 1u || r.t.state.ui.keptKey == "L")
      << "pending " << r.t.keys.pending() << ", kept " << r.t.state.ui.keptKey;
}

TEST(DispatchKey, DigitPresets) {
  const struct {
    const char* key;
    bool stored;
    bool recalled;
    float north, west;  // the cursor move the key also makes (sign only)
  } kCases[] = {
      {"5", false, false, 0, 0}, {"5", true, true, 0, 0},   {"8", true, true, 1, 0},
      {"8", false, false, 1, 0}, {"4", false, false, 0, 1},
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
    // The cursor where the key finds it (a recalled view puts it at the new centre).
    const float lat0 = c.recalled ? 39.5f : st.view.cursorLat;
    const float lon0 = c.recalled ? 76.25f : st.view.cursorLon;
    r.t.keys.Type(c.key);
    r.Dispatch();
    EXPECT_EQ(st.settings.centerLat, c.recalled ? 39.5f : 10.0f);
    if (c.recalled) {
      EXPECT_EQ(st.settings.mapRange, 16);
      EXPECT_EQ(st.map.borderRange, 16);
    }
    EXPECT_EQ(st.view.cursorLat > lat0 + 1e-4f, c.north > 0);
    EXPECT_EQ(st.view.cursorLon > lon0 + 1e-4f, c.west > 0);
  }
}

// Ctrl-PgUp and Ctrl-PgDn step by a factor of eight (64 to 512, 64 to 8). Eighty unchecked
// divisions by eight would underflow a float to zero, so the last check holds only if the range
// has a floor.
TEST(DispatchKey, MapRangeStaysFiniteUnderRepeatedZoom) {
  Recorder r;
  r.t.state.screen.currentPage = "MAP";
  for (int i = 0; i < 40; ++i) {
    r.t.keys.Type("{Ctrl-PgUp}");
    r.Dispatch();
    // Puts the page back so that the next key is again taken as a map zoom; on the list pages
    // these keys leave the range alone.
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
  FillStations(st);
  // On the map Enter hooks the station under the cursor.
  st.screen.currentPage = "MAP";
  st.view.cursorLat = 42.5f;
  st.view.cursorLon = 71.5f;
  r.t.keys.Type("{Enter}");
  r.Dispatch();
  EXPECT_EQ(st.tables.selectedStation, 2);
  // On the status page Enter asks the L-LIST question for the cursor row.
  st.tables.statusCount = 1;
  st.tables.statusTable[1].Set("W1AAA     010000 >hello");
  r.t.keys.Type("L{Down}{Down}");
  r.DispatchAll();
  r.t.keys.Type("{Enter}A");
  r.Dispatch();
  EXPECT_EQ(r.t.keys.pending(), 0u) << "the menu took its answer";
  EXPECT_EQ(st.tables.statusIndex, 1);
  EXPECT_EQ(r.page(), "ALL");
}

TEST(DispatchKey, GGoesToTheTrackedStationOrTheOwnStation) {
  const struct {
    int trackedRow;
    int expected;
    float lat;
  } kCases[] = {{-1, 0, 42.35f}, {2, 2, 42.5f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.trackedRow);
    Recorder r;
    State& st = r.t.state;
    FillStations(st);
    if (c.trackedRow > 0) st.tables.stationRecord[c.trackedRow].SetAt(10, 'T');
    r.t.keys.Type("P");
    r.Dispatch();
    st.settings.mapRange = 256;
    r.t.keys.Type("G");
    r.Dispatch();
    EXPECT_EQ(st.tables.currentStation, c.expected);
    EXPECT_EQ(st.settings.mapRange, 32) << "limited when pressed away from the map";
    EXPECT_EQ(r.page(), "MAP");
    EXPECT_NEAR(st.settings.centerLat, c.lat, 1e-3) << "re-centred on the station";
    EXPECT_NEAR(st.view.cursorLat, c.lat, 1e-3);
  }
}

TEST(DispatchKey, PagingKeyTable) {
  const struct {
    const char* show;  // the key that shows the page first
    const char* key;
    float range;
    const char* page;  // the page afterwards
  } kCases[] = {
      {" ", "{PgUp}", 128, "MAP"},      {" ", "{PgDn}", 32, "MAP"},
      {" ", "{Ctrl-PgUp}", 512, "MAP"}, {" ", "{Ctrl-PgDn}", 8, "MAP"},
      {" ", "{Home}", 64, "MAP"},       {"R", "{PgDn}", 32, "MAP"},
      {"P", "{PgDn}", 64, "POSITS"},    {"H", "{PgUp}", 64, "POHEARD"},
      {"D", "{Ctrl-PgDn}", 64, "POD"},  {"L", "{PgDn}", 64, "LSL"},
      {"A", "{PgUp}", 64, "ALL"},       {"P{Down}", "{Home}", 64, "MAP"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.show) + " " + c.key);
    Recorder r;
    State& st = r.t.state;
    FillStations(st);
    r.t.keys.Type(c.show);
    r.DispatchAll();
    st.view.cursorLat = 42.5f;
    st.view.cursorLon = 71.5f;
    r.t.keys.Type(c.key);
    r.Dispatch();
    EXPECT_EQ(st.settings.mapRange, c.range);
    EXPECT_EQ(r.page(), c.page);
    if (std::string(c.page) == "MAP") {
      // Re-centred on the cursor, or on the station Home took from the list.
      EXPECT_NEAR(st.settings.centerLat, c.show[0] == 'P' ? 42.35f : 42.5f, 1e-3);
    }
  }
}

// The second key comes within ten seconds and must leave the notice time as it was; advancing the
// clock by 11 makes the reminder due again.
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

// A lower-case k matches K1ABC in row 1 and KB3DEF in row 3, and the later row wins. The result is
// 5 for a call, 6 for a grid square and 0 when nothing matches.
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

// 256 is kept but 100 becomes 64, so this is no plain clamp between 64 and 512. FN20 spans 40 to
// 41 N and 74 to 76 W, which puts its middle at 40.5 and 75.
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
  // The screen has its own row count beside the one in State, so a test has to set both alike.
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
    // The row height goes with the row count: 43 rows of 8 pixels take 344 lines and 25 rows of 14
    // take 350.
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
    // Unused slots read as latitude 0, so 33 may turn up only in the slot of the typed digit. The
    // 4 and Enter must leave all four at 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(st.settings.mapPresets[i].lat, i == c.slot ? 33 : 0);
  }
}

}  // namespace
}  // namespace kivo
