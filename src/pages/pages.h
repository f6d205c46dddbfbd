#pragma once

#include <string_view>

#include "pages/page_parts.h"
#include "platform/platform.h"

namespace kivo {

// The text list pages over the station's tables. Layout of every list page:
// rows 1-3 title box, row 4 heading, row 5 ruler, rows 6 .. 6 + PageLen the
// list, row TextRows - 1 the prompt line, row TextRows the bottom line.

// Rows per page: TextRows - 9 (16 with 25 rows, 34 with 43).
int PageLen(const PageParts& st);

// The start of every text page: leaves the dozing screen, draws on page 0
// (the map on page 1 survives), clears it and shows it.
void ClearPage(PageParts& st, Platform& p);

// Clamps a page start (beyond the end: the first page; below 0: the last)
// and prints the page indicator "Pg n of m" at row 5, column 69 when the
// list is longer than a page. Returns the last row to show; the text cursor
// is left at row 6.
int Paginate(PageParts& st, Platform& p, int& first, int count);

// The pages, each with its title, heading, list, hints and list cursor.
void ShowPositionsPage(PageParts& st, Platform& p);  // "POSITS", key P
void ShowHeardPage(PageParts& st, Platform& p);      // "POHEARD", key H
void ShowDigiPage(PageParts& st, Platform& p);       // "POD", key D (TcpipOnly: internet paths)
void ShowStatusPage(PageParts& st, Platform& p);     // "LSL", key L
// "ALL", key A. With SelectedStation >= 0 only the lines from that station
// ("ONLY FROM THE STATION", also the L-LIST "All packets" choice).
void ShowAllTrafficPage(PageParts& st, Platform& p);
void ShowBulletinsPage(PageParts& st, Platform& p);  // "BLTNS", key B
// MAIL, key T: the messages side's mail list, then the QSO hint and the footer.
void ShowMailListPage(PageParts& st, Platform& p);
// "VIEW", key V (byKey) and the after-key refresh (byKey false).
void ShowViewPage(PageParts& st, Platform& p, bool byKey);
// The page by its key letter: 'P', 'H', 'D', 'L', 'A' (others: nothing, false).
bool ShowListPage(PageParts& st, Platform& p, char letter);

// The heading of the positions page alone (clear, title box, heading, ruler,
// prompt hint, footer); the restricted JUST list prints its rows under it.
void PositionsHeading(PageParts& st, Platform& p);

// The command-hint footer on the bottom line.
void PageFooter(PageParts& st, Platform& p);

// True when CurrentPage is one of the paged lists ("POSITS", "POSITS-J",
// "POHEARD", "POD", "LSL", "ALL").
bool IsListPage(const PageParts& st);

// The list cursor: Start puts it above the first line (x by page), Move
// steps it by ListCursorStep and turns the page at either end.
void ListCursorStart(PageParts& st, Platform& p, float x);
void ListCursorMove(PageParts& st, Platform& p);
// Up and Down on a list page; false when not a list page or key.
bool ListCursorKey(PageParts& st, Platform& p, int code);
// The table row the list cursor stands on, for the CMDS and L-LIST menus;
// -1 when the cursor is on no list line.
int ListCursorRow(const PageParts& st);
// Frames a found line and puts the cursor on it (Find); page line = row -
// first + 5, one outside 4 .. TextRows - 2 counts as 4 (the ruler).
void ListCursorFound(PageParts& st, Platform& p, int pageLine);

// The list side of PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn and Home. When it applies
// it returns true and leaves in LastCommand the page to show again ("P", "H",
// "D", "L", "A"), or "C" when Home chose a station the map should go to
// (CurrentStation). Off a list page: false, LastCommand untouched (the map
// side is the dispatcher's).
bool PagingKey(PageParts& st, Platform& p, int code);

// Live refresh of one line: written in place when its row is on the shown
// positions (tag " Pos") or latest-status (" Bcn") page, else shown on the
// prompt line (or, in VIEW, the packet line is framed in the tag's colour).
void ShowListLine(PageParts& st, Platform& p, std::string_view line, std::string_view tag,
                  int firstRow);
// The hook form: the row of StationRecord (" Pos", or "" from StorePosition)
// or of StatusTable (" Bcn").
void ShowListRow(PageParts& st, Platform& p, int row, std::string_view tag);

// VIEW: one received line echoed at row TextRows - 1, then the text rows
// above the bottom line scroll up by one (the newest line ends framed at
// TextRows - 2). Nothing unless VIEW is shown.
void ViewEchoLine(PageParts& st, Platform& p, std::string_view line);

// The PRINT menu: chooses the kinds printed as they arrive (PrintFlags).
void PrintMenu(PageParts& st, Platform& p);

// The positions-page line of a status row the last store made new (" Bcn").
void ShowNewStatusLine(PageParts& st, Platform& p);

}  // namespace kivo
