/*
 * Draws the list pages from a fixed set of packets and compares each screen with a stored picture,
 * at 25 and at 43 text rows. The first test runs the pages one after another on a single station
 * per height, so state left by one page is seen by the next. The second test covers paging, cursor
 * movement and the live update of a line together.
 */
#include <string>

#include "pages_fixture.h"

namespace kivo::test {
namespace {

// Every page after a short session on the channel, in both row counts.
TEST(PageGoldens, EveryPageInBothHeights) {
  const struct {
    const char* name;
    void (*show)(State&, Platform&);
  } kPages[] = {
      {"positions", [](State& s, Platform& p) { ShowPositionsPage(s, p); }},
      {"heard", [](State& s, Platform& p) { ShowHeardPage(s, p); }},
      {"digis", [](State& s, Platform& p) { ShowDigiPage(s, p); }},
      {"digis-tcpip",
       [](State& s, Platform& p) {
         // Needs no reset afterwards, because drawing the page clears this flag.
         s.pages.tcpipOnly = true;
         ShowDigiPage(s, p);
       }},
      {"status", [](State& s, Platform& p) { ShowStatusPage(s, p); }},
      {"all", [](State& s, Platform& p) { ShowAllTrafficPage(s, p); }},
      {"all-only-from",
       [](State& s, Platform& p) {
         // FindStation leaves its result in currentStation. The selection is put back to -1 after
         // drawing, or later pages would see it too.
         FindStation(s, p, "N1XYZ");
         s.tables.selectedStation = s.tables.currentStation;
         ShowAllTrafficPage(s, p);
         s.tables.selectedStation = -1;
       }},
      {"bulletins", [](State& s, Platform& p) { ShowBulletinsPage(s, p); }},
      {"mail", [](State& s, Platform& p) { ShowMailListPage(s, p); }},
      {"view", [](State& s, Platform& p) { ShowViewPage(s, p, true); }},
  };
  for (int rows : {25, 43}) {
    PageStation s(rows);
    s.ReceiveChannel();
    // Counts and hours are stored as characters offset by 32. Row 0 holds the hour labels 12, 11
    // and 10, and the quote mark in the last row, code 34, stands for 2 queries.
    s.st.tables.stationHeard[0].Set(std::string(1, char(32 + 12)) + char(32 + 11) + char(32 + 10));
    s.st.tables.stationHeard[s.st.tables.HeardRows() - 1].Set("\"");
    s.st.tables.mailRing[1].Set("KB2ABC-9  241201 :N0CALL   :See you at the hamfest{3");
    s.st.tables.mailRing[2].Set("N0CALL    241203 :KB2ABC-9 :ack3");
    s.st.tables.mailRingPos = 2;
    for (const auto& page : kPages) {
      SCOPED_TRACE(std::string(page.name) + " " + std::to_string(rows));
      s.st.screen.lastCommand = "";
      page.show(s.st, s.p);
      EXPECT_TRUE(MatchesGolden(s.t.screen,
                                "pages/" + std::string(page.name) + "-" + std::to_string(rows)));
    }
  }
}

}  // namespace
}  // namespace kivo::test

namespace kivo::test {
namespace {

// A long list on its second page, the cursor three lines down and one line
// refreshed in place as a new report of that station arrives.
TEST(PageGoldens, SecondPageWithCursorAndLiveLine) {
  for (int rows : {25, 43}) {
    SCOPED_TRACE(rows);
    PageStation s(rows);
    s.ReceiveMany(rows == 25 ? 40 : 80);
    ShowPositionsPage(s.st, s.p);
    // The key only names the page and moves its start; the ShowListPage call after it does the
    // drawing.
    ASSERT_TRUE(PagingKey(s.st, s.p, 81));
    ShowListPage(s.st, s.p, s.st.screen.lastCommand[0]);
    for (int i = 0; i < 3; ++i) ListCursorKey(s.st, s.p, 80);
    // 25 text rows give 16 list lines and 43 give 34. The cursor starts on the ruler, so three
    // steps down reach the third line of page two, row 18 or 36.
    const int len = rows - 9;
    ASSERT_EQ(ListCursorRow(s.st), len + 2);
    char line[100];
    std::snprintf(line, sizeof line, "T%04d>APRS,WIDE2-1:!4200.00N/07300.00W>045/030 moving now",
                  len + 5);
    // The call is already in the table at row len + 5, the sixth line of this page, so its line is
    // rewritten in place.
    s.Receive(line);
    EXPECT_TRUE(MatchesGolden(s.t.screen, "pages/positions-page2-" + std::to_string(rows)));
  }
}

}  // namespace
}  // namespace kivo::test
