#include <string>

#include "core/text_value.h"
#include "pages_fixture.h"

namespace kivo::test {
namespace {

constexpr int kPgUp = 73, kPgDn = 81, kCtrlPgUp = 132, kHome = 71, kUp = 72, kDown = 80;

TEST(Paginate, IndicatorAndClamping) {
  const struct {
    int rows, first, count;
    int wantFirst, wantLast;
    const char* indicator;  // "" when none is shown
  } kCases[] = {
      {25, 0, 16, 0, 16, ""},            // a page holds the whole list
      {25, 0, 17, 0, 16, "Pg 1 of 2 "},  // one more row: two pages
      {25, 16, 17, 16, 17, "Pg 2 of 2 "},
      {25, 34, 17, 0, 16, "Pg 1 of 2 "},   // beyond the end: the first page
      {25, -1, 40, 32, 40, "Pg 3 of 3 "},  // below 0: the last page
      {43, 0, 34, 0, 34, ""},
      {43, 34, 100, 34, 68, "Pg 2 of 3 "},
      {25, 0, 0, 0, 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, first " + std::to_string(c.first) + " of " +
                 std::to_string(c.count));
    PageStation s(c.rows);
    s.t.screen.Clear();
    int first = c.first;
    EXPECT_EQ(Paginate(s.st, s.p, first, c.count), c.wantLast);
    EXPECT_EQ(first, c.wantFirst);
    EXPECT_EQ(s.t.screen.cursorRow(), 6);
    if (*c.indicator != 0) {
      EXPECT_TRUE(s.Shows(5, 69, c.indicator));
    } else {
      EXPECT_TRUE(s.Shows(5, 69, "          "));
    }
  }
}

TEST(HeardPage, SlotsQueriesAndLabels) {
  PageStation s;
  s.ReceiveChannel();
  Tables& t = s.st.tables;
  // Slot counts 0, 5, 95 (the cap) in the first three hours of N0CALL.
  FindStation(s.st, s.p, "N0CALL");
  ASSERT_GT(t.currentStation, 0);
  const int row = t.currentStation;
  t.stationHeard[row].Set(std::string{char(32 + 0), char(32 + 5), char(127)});
  t.stationHeard[0].Set(std::string{char(32 + 0), char(32 + 23), char(32 + 22)});
  t.stationHeard[t.HeardRows() - 1].Set(std::string{char(32 + 3)});
  ShowHeardPage(s.st, s.p);
  EXPECT_EQ(s.st.screen.currentPage, "POHEARD");
  EXPECT_TRUE(s.Shows(4, 1, "Time(Hrs)  . 23 22  . "));
  // On the first page QUERIES comes before station row 1.
  EXPECT_TRUE(s.Shows(6, 1, "QUERIES    3  .  . "));
  EXPECT_TRUE(s.Shows(6 + row, 1, "N0CALL     .  5 95  . "));
}

TEST(DigiPage, PathsAndEmptyLines) {
  PageStation s;
  s.ReceiveChannel();
  Tables& t = s.st.tables;
  FindStation(s.st, s.p, "W1AW");
  const int w1aw = t.currentStation;
  ASSERT_GT(w1aw, 0);
  t.stationPath[w1aw].Set(" ");  // no path recorded
  ShowDigiPage(s.st, s.p);
  EXPECT_EQ(s.st.screen.currentPage, "POD");
  EXPECT_TRUE(s.Shows(6 + w1aw, 1, std::string(80, ' ')));
  FindStation(s.st, s.p, "KB2ABC-9");
  EXPECT_TRUE(s.Shows(6 + t.currentStation, 1, " KB2ABC-9 >APRS,W1AW*,WIDE2-1:"));
  // The internet-only view lists only TCPIP paths and is a one-shot.
  t.stationPath[w1aw].Set("*W1AW>APRS,TCPIP*:");
  s.st.pages.tcpipOnly = true;
  ShowDigiPage(s.st, s.p);
  EXPECT_TRUE(s.Shows(6, 1, "*W1AW     >APRS,TCPIP*:"));
  EXPECT_TRUE(s.Shows(7, 1, " K9NET    >APRS,TCPIP*,qAC,T2EAST:"));
  EXPECT_TRUE(s.Shows(8, 1, std::string(40, ' ')));
  EXPECT_FALSE(s.st.pages.tcpipOnly);
}

TEST(Paging, KeysWrapAndNameThePage) {
  PageStation s;
  s.ReceiveMany(40);  // 41 rows with the own station: pages at 0, 16, 32
  ShowPositionsPage(s.st, s.p);
  const struct {
    int scan;
    int wantFirst;
    const char* wantCommand;
  } kSteps[] = {
      {kPgDn, 16, "P"},     {kPgDn, 32, "P"}, {kPgDn, 0, "P"},  // past the last page: the first
      {kPgUp, 32, "P"},                                         // below 0: the last page
      {kCtrlPgUp, 32, "P"},                                     // shown again
  };
  for (const auto& k : kSteps) {
    SCOPED_TRACE(k.scan);
    s.st.screen.lastCommand = "";
    ASSERT_TRUE(PagingKey(s.st, s.p, k.scan));
    EXPECT_EQ(s.st.screen.lastCommand, k.wantCommand);
    ASSERT_TRUE(ShowListPage(s.st, s.p, s.st.screen.lastCommand[0]));
    EXPECT_EQ(s.st.pages.posFirst, k.wantFirst);
  }
  EXPECT_TRUE(s.Shows(5, 69, "Pg 3 of 3 "));
  // The same keys on the map are the dispatcher's.
  s.st.screen.currentPage = "MAP";
  s.st.screen.lastCommand = "X";
  EXPECT_FALSE(PagingKey(s.st, s.p, kPgDn));
  EXPECT_EQ(s.st.screen.lastCommand, "X");
}

TEST(Paging, PageStartsPersistPerPage) {
  PageStation s;
  s.ReceiveMany(40);
  for (int i = 1; i <= 40; ++i) AddTraffic(s.st, s.p, "T" + std::to_string(i));
  ShowAllTrafficPage(s.st, s.p);
  PagingKey(s.st, s.p, kPgDn);
  EXPECT_EQ(s.st.screen.lastCommand, "A");
  ShowListPage(s.st, s.p, 'A');
  EXPECT_EQ(s.st.pages.trafficFirst, 16);
  ShowPositionsPage(s.st, s.p);
  EXPECT_EQ(s.st.pages.posFirst, 0);
  ShowAllTrafficPage(s.st, s.p);
  EXPECT_EQ(s.st.pages.trafficFirst, 16);
  EXPECT_TRUE(s.Shows(6, 1, "T16 "));
}

TEST(ListCursor, RowsMenusAndPageTurns) {
  PageStation s;
  s.ReceiveMany(40);
  ShowPositionsPage(s.st, s.p);
  const float h = s.st.screen.rowHeight;
  EXPECT_FLOAT_EQ(s.st.pages.listCursorY, 4.5f * h);
  EXPECT_EQ(ListCursorRow(s.st), -1);  // on the ruler: no row
  EXPECT_EQ(s.t.screen.Point(75 + 4, static_cast<int>(4.5f * h)), 14);
  ASSERT_TRUE(ListCursorKey(s.st, s.p, kDown));
  EXPECT_EQ(ListCursorRow(s.st), 0);                                   // the own station's line
  EXPECT_EQ(s.t.screen.Point(75 + 4, static_cast<int>(4.5f * h)), 0);  // old cursor erased
  for (int i = 0; i < 5; ++i) ListCursorKey(s.st, s.p, kDown);
  EXPECT_EQ(ListCursorRow(s.st), 5);
  ListCursorKey(s.st, s.p, kUp);
  EXPECT_EQ(ListCursorRow(s.st), 4);
  // Home on a positions page takes the row and asks for the map to go there.
  ASSERT_TRUE(PagingKey(s.st, s.p, kHome));
  EXPECT_EQ(s.st.screen.lastCommand, "C");
  EXPECT_EQ(s.st.tables.currentStation, 4);
  // Down past the last line turns the page forward; up above the ruler back.
  ShowPositionsPage(s.st, s.p);
  for (int i = 0; i < 17; ++i) ListCursorKey(s.st, s.p, kDown);
  EXPECT_EQ(ListCursorRow(s.st), 16);  // the last line of the first page
  ListCursorKey(s.st, s.p, kDown);
  EXPECT_EQ(s.st.pages.posFirst, 16);
  EXPECT_EQ(ListCursorRow(s.st), -1);
  ListCursorKey(s.st, s.p, kUp);
  EXPECT_EQ(s.st.pages.posFirst, 0);
  // The cursor keys are for the pages that have a cursor.
  ShowAllTrafficPage(s.st, s.p);
  EXPECT_FALSE(ListCursorKey(s.st, s.p, kDown));
}

TEST(ListCursor, HomeOnStatusAndHeardPages) {
  PageStation s;
  s.ReceiveChannel();
  Tables& t = s.st.tables;
  ShowStatusPage(s.st, s.p);
  ListCursorKey(s.st, s.p, kDown);
  ListCursorKey(s.st, s.p, kDown);  // status row 1: K1ABC, not in the station table
  ASSERT_TRUE(PagingKey(s.st, s.p, kHome));
  EXPECT_EQ(t.statusIndex, 1);
  EXPECT_EQ(t.currentStation, -1);
  EXPECT_EQ(s.st.screen.lastCommand, "L");
  ListCursorKey(s.st, s.p, kDown);
  ListCursorKey(s.st, s.p, kDown);
  ListCursorKey(s.st, s.p, kDown);  // row 0 own, 1 K1ABC, 2 KC2DEF ... 3 is beyond
  ShowHeardPage(s.st, s.p);
  ListCursorKey(s.st, s.p, kDown);
  ListCursorKey(s.st, s.p, kDown);
  ASSERT_TRUE(PagingKey(s.st, s.p, kHome));
  EXPECT_EQ(t.currentStation, 1);
  EXPECT_EQ(s.st.screen.lastCommand, "H");
}

TEST(ListCursor, FoundLineIsFramedAndPicked) {
  PageStation s;
  s.ReceiveMany(10);
  ShowPositionsPage(s.st, s.p);
  // Row 3 on a page starting at 0: page line 3 + 5 = 8, framed from y = 8 rows.
  ListCursorFound(s.st, s.p, 8);
  EXPECT_EQ(ListCursorRow(s.st), 3);
  EXPECT_EQ(s.t.screen.Point(0, 8 * 14 + 3), 14);
}

TEST(LiveRefresh, PositionsPageRewritesTheRowInPlace) {
  PageStation s;
  s.ReceiveChannel();
  ShowPositionsPage(s.st, s.p);
  FindStation(s.st, s.p, "KB2ABC-9");
  const int row = s.st.tables.currentStation;
  s.Receive("KB2ABC-9>APRS,W1AW*,WIDE2-1:!4113.00N/07350.00W>120/050 mobile at exit 7");
  EXPECT_TRUE(s.Shows(6 + row, 19, "4113.00N/07350.00W>120/050 mobile at exit 7"));
  // The prompt line keeps the hint.
  EXPECT_TRUE(s.Shows(s.st.screen.textRows - 1, 1, " Move cursor down"));
}

TEST(LiveRefresh, MapShowsTheLineOnThePromptLine) {
  PageStation s;
  s.ReceiveChannel();
  s.t.screen.Clear();
  s.st.screen.currentPage = "MAP";
  s.Receive("K1ABC>APRS,TCPIP*,qAC,T2TEST:>Now on 146.52");
  EXPECT_TRUE(s.Shows(24, 1, " Bcn:K1ABC     241200 >Now on 146.52"));
  EXPECT_EQ(s.t.screen.Point(0, 23 * 14), 10);  // framed in the beacon colour
}

TEST(LiveRefresh, StatusPageRowAndMessageLinesKept) {
  PageStation s;
  s.ReceiveChannel();
  ShowStatusPage(s.st, s.p);
  s.Receive("KC2DEF>APRS,W1AW*,WIDE2-1:>Mobile now, back later");
  const int row = s.st.tables.statusIndex;
  EXPECT_TRUE(s.Shows(6 + row, 1, "KC2DEF    241200 >Mobile now, back later"));
  // With message lines kept at the bottom of the screen the rows under them
  // are left alone.
  s.st.tables.statusIndex = 2;
  s.st.tables.incomingCount = 17;
  ShowListRow(s.st, s.p, 2, " Bcn");  // screen row 8 >= 24 - 17: not written
  s.st.tables.statusTable[2].Set("KC2DEF    241201 >changed");
  ShowListRow(s.st, s.p, 2, " Bcn");
  EXPECT_TRUE(s.Shows(8, 1, "KC2DEF    241200 >Mobile now"));
}

TEST(LiveRefresh, NothingWhileDozing) {
  PageStation s;
  s.ReceiveChannel();
  s.t.screen.Clear();
  s.st.screen.textScreen = true;
  ShowListRow(s.st, s.p, 1, " Bcn");
  EXPECT_TRUE(s.Shows(24, 1, std::string(40, ' ')));
}

TEST(ViewPage, RingOldestFirstAndEcho) {
  PageStation s;
  s.ReceiveChannel();
  ShowViewPage(s.st, s.p, true);
  EXPECT_EQ(s.st.screen.currentPage, "VIEW");
  // The newest ring line ends on row TextRows - 2, the one before it above.
  const std::string last = kChannel[std::size(kChannel) - 1];
  EXPECT_TRUE(s.Shows(23, 1, " " + last.substr(0, 79)));
  EXPECT_TRUE(s.Shows(25, 1, " VIEW MODE!"));
  ViewEchoLine(s.st, s.p, "W1AW>APRS:>echo");
  EXPECT_TRUE(s.Shows(23, 2, "W1AW>APRS:>echo"));
  EXPECT_TRUE(s.Shows(22, 1, " " + last.substr(0, 40)));
  EXPECT_TRUE(s.Shows(25, 1, " VIEW MODE!"));  // the bottom line does not scroll
  // In VIEW a line with no place on the page frames the packet line.
  ShowListLine(s.st, s.p, "x", " Pos", 0);
  EXPECT_EQ(s.t.screen.Point(0, 22 * 14), 11);
}

TEST(BulletinPage, ClearsTheFlagAndSeparatesSenders) {
  PageStation s;
  s.ReceiveChannel();
  EXPECT_TRUE(s.st.messages.newBulletinFlag);
  ShowBulletinsPage(s.st, s.p);
  EXPECT_FALSE(s.st.messages.newBulletinFlag);
  EXPECT_EQ(s.st.screen.currentPage, "BLTNS");
  // Bulletins of two senders with an empty line between them.
  const Tables& t = s.st.tables;
  ASSERT_EQ(t.bulletinCount, 3);
  int blank = 0;
  for (int row = 4; row <= 7; ++row) {
    if (s.Shows(row, 1, std::string(20, ' '))) ++blank;
  }
  EXPECT_EQ(blank, 1);
}

TEST(BulletinPage, ManyBulletinsStayAboveThePromptLine) {
  PageStation s;
  Tables& t = s.st.tables;
  for (int i = 1; i <= 23; ++i) {
    t.bulletinLines[i].Set("W" + std::to_string(i) + "ABC> BLN1 :bulletin " + std::to_string(i));
  }
  t.bulletinCount = 23;
  ShowBulletinsPage(s.st, s.p);
  EXPECT_TRUE(s.Shows(23, 1, "W20ABC> BLN1 :bulletin 20"));
  EXPECT_TRUE(s.Shows(24, 1, "Use INPUT-GROUPS"));
  EXPECT_TRUE(s.Shows(25, 1, " DISPLAYS:"));
}

TEST(AllPage, LogOffWarnsWithATone) {
  PageStation s;
  s.st.settings.logEnabled = 0;
  ShowAllTrafficPage(s.st, s.p);
  EXPECT_TRUE(s.Shows(4, 33, "[ LOG is off."));
  EXPECT_FALSE(s.t.speaker.tones().empty());
  PageStation on;
  on.st.settings.logEnabled = -1;
  ShowAllTrafficPage(on.st, on.p);
  EXPECT_TRUE(on.Shows(4, 33, " TEXT "));
  EXPECT_TRUE(on.t.speaker.tones().empty());
}

TEST(PrintMenu, KeysSetTheKindsAndLinesReachThePrinter) {
  const struct {
    const char* keys;
    int start;
    int want;
  } kCases[] = {
      {"S", 0, 8},  {"S", 8, 0},  {"B", 2, 3}, {"P", 0, 64},      {"A", 64, 23},
      {"W", 0, 35}, {"N", 99, 0}, {"Z", 5, 5}, {"{Enter}", 5, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    PageStation s;
    s.st.settings.printFlags = c.start;
    s.t.keys.Type(c.keys);
    PrintMenu(s.st, s.p);
    EXPECT_EQ(s.st.settings.printFlags, c.want);
  }
  // Status printing on: a new status line goes to the printer as it arrives.
  PageStation s;
  s.t.keys.Type("S");
  PrintMenu(s.st, s.p);
  s.Receive("KC2DEF>APRS,W1AW*,WIDE2-1:>On the air from Albany");
  ASSERT_EQ(s.t.printer.lines().size(), 1u);
  EXPECT_EQ(s.t.printer.lines()[0], "KC2DEF    241200 >On the air from Albany");
}

TEST(ClearPage, DrawsOnPageZeroAndShowsIt) {
  PageStation s;
  s.st.screen.twoPages = true;
  s.t.screen.SetPages(1, 1);
  s.t.screen.FillBox(0, 0, 10, 10, 4);  // the map on page 1
  ClearPage(s.st, s.p);
  EXPECT_EQ(s.t.screen.activePage(), 0);
  EXPECT_EQ(s.t.screen.visiblePage(), 0);
  EXPECT_EQ(s.st.screen.visiblePage, 0);
  EXPECT_EQ(s.t.screen.page(1)[0], 4);  // the map survives
}

TEST(ListRow, RowsOutsideTheTablesAreIgnored) {
  PageStation s;
  ShowListRow(s.st, s.p, 100000, " Pos");
  ShowListRow(s.st, s.p, -5, " Bcn");
  s.st.decode.newStatusRow = 100000;
  ShowNewStatusLine(s.st, s.p);
  EXPECT_EQ(s.st.decode.newStatusRow, -1);
  s.st.screen.currentPage = "POSITS";
  s.st.tables.currentStation = 0;
  s.st.pages.posFirst = 500;  // a row far above the page
  ShowListRow(s.st, s.p, 0, "");
}

}  // namespace
}  // namespace kivo::test

namespace kivo::test {
namespace {

// Counts, page starts and pointers out of their ranges never read outside a table.
TEST(Robustness, OutOfRangeValuesOnEveryPage) {
  const struct {
    int count, first, pointer;
  } kCases[] = {{-7, -100, -3}, {100000, 100000, 100000}, {0, 5, 0}, {339, -1, 400}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.count);
    PageStation s;
    Tables& t = s.st.tables;
    t.stationCount = t.statusCount = t.trafficCount = t.bulletinCount = c.count;
    t.incomingCount = t.outgoingCount = c.count;
    s.st.pages.posFirst = s.st.pages.statusFirst = s.st.pages.trafficFirst = c.first;
    t.currentStation = t.statusIndex = t.selectedStation = c.pointer;
    t.viewPos = c.pointer;
    t.trackCount = c.count;
    t.stationHeard[1].Set(std::string(23, '\xff'));
    for (char letter : {'P', 'H', 'D', 'L', 'A'}) {
      ShowListPage(s.st, s.p, letter);
      for (int scan : {73, 81, 71, 132}) PagingKey(s.st, s.p, scan);
      for (int i = 0; i < 40; ++i) ListCursorKey(s.st, s.p, 80);
      ListCursorRow(s.st);
      ShowListRow(s.st, s.p, c.pointer, " Pos");
      ShowListRow(s.st, s.p, c.pointer, " Bcn");
    }
    t.selectedStation = -1;
    ShowBulletinsPage(s.st, s.p);
    ShowViewPage(s.st, s.p, true);
    ViewEchoLine(s.st, s.p, std::string(500, 'x'));
    ListCursorFound(s.st, s.p, c.pointer);
  }
}

}  // namespace
}  // namespace kivo::test
