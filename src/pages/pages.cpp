#include "pages/pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/message_pages.h"
#include "gfx/screen.h"
#include "platform/key_codes.h"
#include "setup/status_rows.h"

namespace kivo {
namespace {

constexpr int kCursorRadius = 4;
constexpr int kCursorColour = 14;

constexpr const char* kMoveHint = " Move cursor down and hit ENTER for more options. ";
constexpr const char* kFooter =
    " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  | MENUS: Cntrls File Input Map Ops WX @Setup  ";
constexpr const char* kPositsLegend =
    " @= APRS,   /! TNC's,   *+ Objects,  -_ Killed,  S Special,  A Alarm,  T Track ";
constexpr const char* kStatusHeadingTail = " STATUS TEXT ";
constexpr const char* kStatusRuler =
    "--------- ------ ---------------------------------------------------------------";
constexpr const char* kViewBottom =
    " VIEW MODE!  Colors show results of APRS parsing.  CANCEL WITH ANY OTHER SCREEN.";

// The result is exactly n characters: "AB" fitted to 4 gains two blanks, while longer text is cut.
// The padding also covers whatever stood in those cells.
std::string Fit(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

std::string TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

int Px(const PageParts& st, double rows) {
  return static_cast<int>(std::lround(st.screen.rowHeight * rows));
}

int Colour(const PageParts& st) {
  return st.settings.foreColour;
}

void Print(PageParts& st, Platform& p, int row, int col, std::string_view text) {
  p.screen.PrintAt(row, col, text, Colour(st));
}

// The coloured band behind the title (rows 1-3).
void TitleBox(PageParts& st, Platform& p, int colour) {
  p.screen.FillBox(0, 0, gfx::kWidth - 1, Px(st, 2.3), colour);
}

// A frame around text rows (1-based, inclusive) and columns.
void FrameRows(PageParts& st, Platform& p, int row1, int row2, int col1, int col2, int colour) {
  p.screen.Box((col1 - 1) * 8, Px(st, row1 - 1), col2 * 8 - 1, Px(st, row2) - 1, colour);
}

// The text rows a list may use: 6 .. 6 + PageLen (the page shows first..last inclusive).
int LastListRow(const PageParts& st) {
  return 6 + PageLen(st);
}

int Clamp(int v, int lo, int hi) {
  return std::clamp(v, lo, hi);
}

// The page start that belongs to the shown list page, or nullptr.
int* PageStart(PageParts& st) {
  const std::string& page = st.screen.currentPage;
  if (page == "POSITS" || page == "POSITS-J" || page == "POHEARD" || page == "POD") {
    return &st.pages.posFirst;
  }
  if (page == "LSL") return &st.pages.statusFirst;
  if (page == "ALL") return &st.pages.trafficFirst;
  return nullptr;
}

char PageLetter(const PageParts& st) {
  const std::string& page = st.screen.currentPage;
  if (page == "POSITS" || page == "POSITS-J") return 'P';
  if (page == "POHEARD") return 'H';
  if (page == "POD") return 'D';
  if (page == "LSL") return 'L';
  if (page == "ALL") return 'A';
  return 0;
}

bool HasListCursor(const PageParts& st) {
  const char letter = PageLetter(st);
  return letter != 0 && letter != 'A';
}

// Heard counts of one row: " ." for none, else the last two digits, each with a blank.
std::string HeardSlots(const HeardRow& row) {
  std::string out;
  for (int k = 1; k <= HeardRow::kWidth; ++k) {
    // Counts are stored as characters offset by 32: a blank is 0, '%' (37) is 5, and code 139 is
    // 107, shown as "07". The unsigned cast keeps codes above 127 from turning negative and
    // showing as none.
    const int n = static_cast<unsigned char>(row.At(k)) - 32;
    if (n <= 0) {
      out += " .";
    } else {
      const std::string digits = std::to_string(n);
      out += digits.size() >= 2 ? digits.substr(digits.size() - 2) : " " + digits;
    }
    out += ' ';
  }
  return out;
}

// Moves text rows 1 .. TextRows - 1 up by one row, as printing past the last
// line of the VIEW page does; the bottom line stays.
void ViewLineFeed(PageParts& st, Platform& p) {
  const int h = Px(st, 1);
  const int rows = st.screen.textRows - 1;
  if (h <= 0 || rows < 2) return;
  const int height = std::min(rows * h, p.screen.height());
  if (height <= h) return;
  uint8_t* px = p.screen.activePixels();
  const std::size_t rowBytes = static_cast<std::size_t>(h) * gfx::kWidth;
  const std::size_t area = static_cast<std::size_t>(height) * gfx::kWidth;
  std::memmove(px, px + rowBytes, area - rowBytes);
  std::memset(px + area - rowBytes, st.settings.backColour & 15, rowBytes);
}

void DrawCursor(PageParts& st, Platform& p, int colour) {
  p.screen.Circle(static_cast<int>(st.pages.listCursorX), static_cast<int>(st.pages.listCursorY),
                  kCursorRadius, colour);
}

// The empty line printed after the last row of a table when it ends on this page.
void EndOfTable(PageParts& st, Platform& p, int row) {
  if (row <= LastListRow(st)) Print(st, p, row, 1, std::string(80, ' '));
}

}  // namespace

int PageLen(const PageParts& st) {
  return std::max(1, st.screen.textRows - 9);
}

void ShowNewStatusLine(PageParts& st, Platform& p) {
  const int row = std::exchange(st.decode.newStatusRow, -1);
  if (row >= 0) ShowListRow(st, p, row, " Bcn");
}

void ClearPage(PageParts& st, Platform& p) {
  ClearForText(st, p);
}

int Paginate(PageParts& st, Platform& p, int& first, int count) {
  const int len = PageLen(st);
  st.pages.pageLen = len;
  count = std::max(count, 0);
  if (first > count) first = 0;
  if (first < 0) first = len * (count / len);
  const int last = std::min(first + len, count);
  if (len < count) {
    const int page = (len - 2 + first) / len + 1;
    const int pages = count / len + 1;
    const std::string text = "Pg" + NumberText(page) + "of" + NumberText(pages);
    // A large table's page numbers move the text left to stay on the line.
    Print(st, p, 5, std::min(69, 81 - static_cast<int>(text.size())), text);
  }
  p.screen.Locate(6, 1);
  return last;
}

void PageFooter(PageParts& st, Platform& p) {
  ShowBottomLine(st, p, kFooter, 12);
}

bool IsListPage(const PageParts& st) {
  return PageLetter(st) != 0;
}

void PositionsHeading(PageParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  const bool fine = st.settings.posFilter != 0;
  const int colour = sc.lastCommand == "J" ? 14 : (fine ? 11 : 3);
  ClearPage(st, p);
  TitleBox(st, p, colour);
  Print(st, p, 1, 1, "KEY=" + sc.lastCommand);
  Print(st, p, 2, 3,
        fine ? " PFilter=30 ft and all WX/DF data will be saved. "
             : " POSITIONS  (80 yard Pos filter is on)  ");
  Print(st, p, 2, 52, "Use J cmd for symbol groups");
  Print(st, p, 4, 1, "CALL/NAME @" + st.tables.zuluStamp + "  LAT      LONG    CSE SPD Comments ");
  Print(st, p, 5, 1,
        "--------- -------z--------T---------$--- --- -----------------------------------");
  ShowPromptLine(st, p, kMoveHint, colour);
  PageFooter(st, p);
}

void ShowPositionsPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  PositionsHeading(st, p);
  st.screen.currentPage = "POSITS";
  const int count = Clamp(t.stationCount, 0, st.tables.StationRows() - 1);
  PageState& pg = st.pages;
  pg.posLast = Paginate(st, p, pg.posFirst, count);
  int row = 6;
  for (int r = pg.posFirst; r <= pg.posLast; ++r, ++row) {
    Print(st, p, row, 1, t.stationRecord[static_cast<std::size_t>(r)].view());
  }
  if (pg.posLast >= count) EndOfTable(st, p, row);
  const int bottom = st.screen.textRows;
  const int track = std::max(0, t.trackCount);
  Print(st, p, bottom - 1, 65, Fit(" Track Mem" + NumberText(track) + "% ", 16));
  FrameRows(st, p, bottom - 1, bottom - 1, 65, 80, 11);
  Print(st, p, bottom - 2, 1, kPositsLegend);
  FrameRows(st, p, bottom - 2, bottom - 2, 1, 80, 11);
  ListCursorStart(st, p, 75);
}

void ShowHeardPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  PageState& pg = st.pages;
  const int bottom = st.screen.textRows;
  ClearPage(st, p);
  st.screen.currentPage = "POHEARD";
  TitleBox(st, p, 4);
  Print(st, p, 2, 5, " HEARD @" + t.zuluStamp + " (per hr for last 23 hrs) ");
  Print(st, p, 2, 60, " Use F1 for HELP ");
  Print(st, p, 5, 1, "--------- " + std::string(70, '-'));
  const int count = Clamp(t.stationCount, 0, st.tables.StationRows() - 1);
  pg.posLast = Paginate(st, p, pg.posFirst, count);
  Print(st, p, 4, 1, "Time(Hrs) " + HeardSlots(t.stationHeard[0]));
  int row = 6;
  int r = pg.posFirst;
  if (pg.posFirst == 0) {
    Print(st, p, row++, 1, "QUERIES   " + HeardSlots(t.stationHeard[t.HeardRows() - 1]));
    r = 1;
  }
  for (; r <= pg.posLast; ++r, ++row) {
    const auto i = static_cast<std::size_t>(r);
    Print(st, p, row, 1,
          std::string(t.stationRecord[i].Get(1, 10)) + HeardSlots(t.stationHeard[i]));
  }
  EndOfTable(st, p, row);
  ShowPromptLine(st, p, kMoveHint, 4);
  Print(st, p, bottom - 2, 61, "ID's this Hour:" + NumberText(t.idBeaconCount));
  PageFooter(st, p);
  ListCursorStart(st, p, 76);
}

void ShowDigiPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  PageState& pg = st.pages;
  ClearPage(st, p);
  st.screen.currentPage = "POD";
  const bool tcpip = pg.tcpipOnly;
  TitleBox(st, p, tcpip ? 14 : 6);
  Print(st, p, 2, 5,
        tcpip ? " Other KIVOnet or APRServe Users" : " DIGIPEATERS USED (raw packet headers) ");
  // Under the title: the rows below the list belong to the status line.
  Print(st, p, 2, 51, "Paths truncated to 40 bytes");
  Print(st, p, 4, 1,
        "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* Hit JUST-TCPIP for all IGATES)");
  Print(st, p, 5, 1, std::string(80, '-'));
  const int count = Clamp(t.stationCount, 0, st.tables.StationRows() - 1);
  pg.posLast = Paginate(st, p, pg.posFirst, count);
  const int from = tcpip ? 1 : pg.posFirst;
  const int to = tcpip ? count : pg.posLast;
  int row = 6;
  for (int r = from; r <= to && row <= LastListRow(st); ++r) {
    const std::string_view path = t.stationPath[static_cast<std::size_t>(r)].view();
    const std::size_t gt = path.find('>');
    if (gt == std::string_view::npos) {
      if (!tcpip) Print(st, p, row++, 1, std::string(80, ' '));
      continue;
    }
    if (tcpip && path.find("TCPIP") == std::string_view::npos) continue;
    Print(st, p, row++, 1, Fit(path.substr(0, gt), 10) + TrimRight(path.substr(gt, 50)));
  }
  pg.tcpipOnly = false;
  StatusRows(st, p);
  ShowPromptLine(st, p, kMoveHint, 6);
  PageFooter(st, p);
  ListCursorStart(st, p, 76);
}

void ShowStatusPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  PageState& pg = st.pages;
  ClearPage(st, p);
  st.screen.currentPage = "LSL";
  TitleBox(st, p, 2);
  Print(st, p, 2, 5, " LATEST STATUS PACKET from each station ");
  Print(st, p, 4, 1, "CALL/NAME RECVED @" + t.zuluStamp + kStatusHeadingTail);
  Print(st, p, 5, 1, kStatusRuler);
  const int count = Clamp(t.statusCount, 0, kStatusRows - 1);
  const int last = Paginate(st, p, pg.statusFirst, count);
  int row = 6;
  for (int r = pg.statusFirst; r <= last; ++r, ++row) {
    Print(st, p, row, 1, t.statusTable[static_cast<std::size_t>(r)].view());
  }
  if (last >= count) EndOfTable(st, p, row);
  ShowPromptLine(st, p, kMoveHint, 2);
  PageFooter(st, p);
  ListCursorStart(st, p, 131);
}

void ShowAllTrafficPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  PageState& pg = st.pages;
  ClearPage(st, p);
  st.screen.currentPage = "ALL";
  TitleBox(st, p, 12);
  Print(st, p, 2, 4, " ALL NEW STATUS, MSGS and BLTNS Chronologically");
  Print(st, p, 4, 1, "CALL/NAME RECVED @" + t.zuluStamp + kStatusHeadingTail);
  Print(st, p, 5, 1, kStatusRuler);
  if (st.settings.logEnabled == 0) {
    AlertSound(st, p, 1);
    Print(st, p, 4, 33, "[ LOG is off.  This will NOT be saved to disk ]");
  }
  ShowPromptLine(st, p, kMoveHint, 12);
  PageFooter(st, p);
  const int count = Clamp(t.trafficCount, 0, kTrafficRows - 1);
  const int last = Paginate(st, p, pg.trafficFirst, count);
  const int lastRow = LastListRow(st);
  const int selected = t.selectedStation;
  if (selected >= 0 && selected < st.tables.StationRows()) {
    TitleBox(st, p, 10);
    const std::string_view key = t.stationRecord[static_cast<std::size_t>(selected)].Get(1, 9);
    Print(st, p, 2, 21, "ONLY FROM THE STATION " + std::string(key));
    // Status lines carry the padded call, message and bulletin lines the call
    // and ">": both are the station's. The newest that fit are shown.
    const std::string call = TrimRight(key);
    std::vector<int> rows;
    for (int r = 1; r <= count && !call.empty(); ++r) {
      const Record80& line = t.trafficLog[static_cast<std::size_t>(r)];
      const char next = line.At(static_cast<int>(call.size()) + 1);
      if (line.Get(1, static_cast<int>(call.size())) == call && (next == ' ' || next == '>')) {
        rows.push_back(r);
      }
    }
    const std::size_t fit = static_cast<std::size_t>(lastRow - 6);  // one line left for the end
    const std::size_t skip = rows.size() > fit ? rows.size() - fit : 0;
    int row = 6;
    for (std::size_t i = skip; i < rows.size(); ++i, ++row) {
      Print(st, p, row, 1, t.trafficLog[static_cast<std::size_t>(rows[i])].view());
    }
    EndOfTable(st, p, row);
    return;
  }
  int row = 6;
  // Row 0 of the log is never written: the first page starts at row 1.
  for (int r = std::max(1, pg.trafficFirst); r <= last; ++r, ++row) {
    Print(st, p, row, 1, t.trafficLog[static_cast<std::size_t>(r)].view());
  }
  EndOfTable(st, p, row);
}

void ShowBulletinsPage(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  ShowTopLine(st, p, "", 0);
  ClearPage(st, p);
  st.screen.currentPage = "BLTNS";
  const std::string& groups = st.settings.groupCalls;
  TitleBox(st, p, 5);
  p.screen.Box(4, 4, gfx::kWidth - 5, Px(st, 2.3) - 4, groups.empty() ? 2 : 6);
  Print(st, p, 2, 3,
        groups.empty() ? " BULLETINS OF GENERAL INTEREST  " : "BULLETINS ONLY TO " + groups);
  Print(st, p, 2, 52, " alt-E to ERASE Bltns ");
  // Rows 4 .. TextRows - 2 hold the bulletins; blank lines between groups
  // only while everything fits.
  const int count = Clamp(t.bulletinCount, 0, kBulletinRows - 2);
  const int lines = st.screen.textRows - 5;
  int separators = 0;
  for (int i = 2; i <= count; ++i) {
    if (t.bulletinLines[i].Get(1, 4) != t.bulletinLines[i - 1].Get(1, 4)) ++separators;
  }
  const bool spaced = count + separators <= lines;
  int row = 4;
  const int lastRow = st.screen.textRows - 2;
  for (int i = 1; i <= count && row <= lastRow; ++i) {
    if (spaced && i > 1 && t.bulletinLines[i].Get(1, 4) != t.bulletinLines[i - 1].Get(1, 4)) {
      ++row;
    }
    if (row > lastRow) break;
    Print(st, p, row++, 1, t.bulletinLines[static_cast<std::size_t>(i)].view());
  }
  st.messages.newBulletinFlag = false;
  ShowPromptLine(st, p, "Use INPUT-GROUPS to receive Bulletins for only certain Groups", 6);
  PageFooter(st, p);
}

void ShowMailListPage(PageParts& st, Platform& p) {
  ShowMailPage(st, p);
  ShowPromptLine(st, p, " You may also use the MAPS-PLOTS-TRAFFIC command to see QSO's", 13);
  PageFooter(st, p);
}

void ShowViewPage(PageParts& st, Platform& p, bool byKey) {
  ScreenState& sc = st.screen;
  if (sc.currentPage != "VIEW") {
    sc.currentPage = "VIEW";
    ClearPage(st, p);
  }
  ShowBottomLine(st, p, kViewBottom, 12);
  if (!byKey) return;
  const int row = sc.textRows - 1;
  Print(st, p, row, 1, " *** LAST 12 packets in VIEW BUFFER:");
  ViewLineFeed(st, p);
  FrameRows(st, p, row - 1, row - 1, 1, 80, 12);
  const int start = Clamp(st.tables.viewPos, 0, kViewRing - 1);
  for (int k = 0; k < kViewRing; ++k) {
    const std::string& line =
        st.tables.viewBuffer[static_cast<std::size_t>((start + k) % kViewRing)];
    Print(st, p, row, 1, " " + line.substr(0, std::min<std::size_t>(79, line.size())));
    ViewLineFeed(st, p);
  }
}

void ViewEchoLine(PageParts& st, Platform& p, std::string_view line) {
  if (st.screen.currentPage != "VIEW") return;
  Print(st, p, st.screen.textRows - 1, 2, line.substr(0, std::min<std::size_t>(78, line.size())));
  ViewLineFeed(st, p);
}

bool ShowListPage(PageParts& st, Platform& p, char letter) {
  switch (letter) {
    case 'P':
      ShowPositionsPage(st, p);
      return true;
    case 'H':
      ShowHeardPage(st, p);
      return true;
    case 'D':
      ShowDigiPage(st, p);
      return true;
    case 'L':
      ShowStatusPage(st, p);
      return true;
    case 'A':
      ShowAllTrafficPage(st, p);
      return true;
    default:
      return false;
  }
}

void ListCursorStart(PageParts& st, Platform& p, float x) {
  PageState& pg = st.pages;
  if (st.screen.listCursorShown) DrawCursor(st, p, 0);
  pg.listCursorX = x;
  pg.listCursorY = static_cast<float>(4.5 * st.screen.rowHeight);
  pg.listCursorStep = 0;
  DrawCursor(st, p, kCursorColour);
  st.screen.listCursorShown = true;
}

void ListCursorMove(PageParts& st, Platform& p) {
  PageState& pg = st.pages;
  const float h = st.screen.rowHeight;
  const float y = pg.listCursorY + static_cast<float>(pg.listCursorStep) * h;
  int* start = PageStart(st);
  if (start != nullptr && y > h * static_cast<float>(st.screen.textRows - 3)) {
    *start += PageLen(st);
    ShowListPage(st, p, PageLetter(st));
    return;
  }
  if (start != nullptr && y < 4.5f * h) {
    *start -= PageLen(st);
    ShowListPage(st, p, PageLetter(st));
    return;
  }
  if (st.screen.listCursorShown) DrawCursor(st, p, 0);
  pg.listCursorY = y;
  DrawCursor(st, p, kCursorColour);
  st.screen.listCursorShown = true;
}

bool ListCursorKey(PageParts& st, Platform& p, int code) {
  if (!HasListCursor(st) || (code != scan::kUp && code != scan::kDown)) return false;
  st.pages.listCursorStep = code == scan::kUp ? -1 : 1;
  ListCursorMove(st, p);
  return true;
}

int ListCursorRow(const PageParts& st) {
  const PageState& pg = st.pages;
  const char letter = PageLetter(st);
  if (letter == 0) return -1;
  const int first = letter == 'L' ? pg.statusFirst : letter == 'A' ? pg.trafficFirst : pg.posFirst;
  const float h = st.screen.rowHeight;
  if (h <= 0) return -1;
  const int offset = static_cast<int>(std::floor((pg.listCursorY - 4.5f * h + 2) / h));
  const int row = first - 1 + offset;
  const int line = row - first + 6;
  if (line < 6 || line > LastListRow(st)) return -1;
  const int count = letter == 'L'   ? st.tables.statusCount
                    : letter == 'A' ? st.tables.trafficCount
                                    : st.tables.stationCount;
  if (row < 0 || row > count) return -1;
  return row;
}

void ListCursorFound(PageParts& st, Platform& p, int pageLine) {
  PageState& pg = st.pages;
  if (pageLine < 4 || pageLine > st.screen.textRows - 2) pageLine = 4;
  const int h = Px(st, 1);
  p.screen.Box(0, pageLine * h, gfx::kWidth - 1, (pageLine + 1) * h - 1, 14);
  pg.listCursorStep = pageLine - 4;
  ListCursorMove(st, p);
}

bool PagingKey(PageParts& st, Platform& p, int code) {
  int* start = PageStart(st);
  const char letter = PageLetter(st);
  if (start == nullptr) return false;
  ScreenState& sc = st.screen;
  Tables& t = st.tables;
  switch (code) {
    case scan::kPgUp:
      *start -= PageLen(st);
      break;
    case scan::kPgDn:
      *start += PageLen(st);
      break;
    case scan::kCtrlPgUp:
    case scan::kCtrlPgDn:
      break;
    case scan::kHome: {
      const int row = ListCursorRow(st);
      if (row < 0) break;
      if (letter == 'L') {
        t.statusIndex = row;
        FindStation(st, p, t.statusTable[static_cast<std::size_t>(row)].Get(1, 9));
        if (t.currentStation >= 0) {
          sc.lastCommand = "C";
          return true;
        }
      } else if (letter == 'P') {
        t.currentStation = row;
        sc.lastCommand = "C";
        return true;
      } else if (letter == 'H' || letter == 'D') {
        t.currentStation = row;
      }
      break;
    }
    default:
      return false;
  }
  sc.lastCommand = std::string(1, letter);
  return true;
}

void ShowListLine(PageParts& st, Platform& p, std::string_view line, std::string_view tag,
                  int firstRow) {
  const ScreenState& sc = st.screen;
  const Tables& t = st.tables;
  int row = -1;
  if (tag == " Bcn" && sc.currentPage == "LSL") row = t.statusIndex;
  if (tag == " Pos" && sc.currentPage == "POSITS") row = t.currentStation;
  if (sc.textScreen) return;
  if (row >= 0) {
    const int screenRow = row - firstRow + 6;
    const int messages = std::max(0, t.incomingCount) + std::max(0, t.outgoingCount);
    if (screenRow >= 6 && screenRow <= LastListRow(st) && screenRow < sc.textRows - 1 - messages) {
      Print(st, p, screenRow, 1, Fit(line, 80));
      const PageState& pg = st.pages;
      const int cursorRow = static_cast<int>(pg.listCursorY / sc.rowHeight) + 1;
      if (st.screen.listCursorShown && cursorRow == screenRow) DrawCursor(st, p, kCursorColour);
    }
    return;
  }
  const int colour = tag == " Bcn" ? 10 : 11;
  if (sc.currentPage != "VIEW") {
    ShowPromptLine(st, p, std::string(tag) + ":" + std::string(line.substr(0, 74)), colour);
  } else {
    FrameRows(st, p, sc.textRows - 2, sc.textRows - 2, 1, 80, colour);
  }
}

void ShowListRow(PageParts& st, Platform& p, int row, std::string_view tag) {
  if (tag == " Bcn") {
    if (row < 0 || row >= kStatusRows) return;
    ShowListLine(st, p, st.tables.statusTable[static_cast<std::size_t>(row)].view(), tag,
                 st.pages.statusFirst);
    return;
  }
  if (row < 0 || row >= st.tables.StationRows()) return;
  ShowListLine(st, p, st.tables.stationRecord[static_cast<std::size_t>(row)].view(), " Pos",
               st.pages.posFirst);
}

void PrintMenu(PageParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key =
      PromptKey(st, p, "PRINT:  All(BMOT), Blns, Msgs, Objects, Status, Traffic, Posits, None");
  if (key.size() == 1) {
    const std::size_t c = std::string_view("BMOSTWP").find(key[0]);
    if (c != std::string_view::npos) s.printFlags ^= 1 << c;
    if (key == "A") s.printFlags = 23;
    if (key == "W") s.printFlags = 35;
    if (key == "N") {
      s.printFlags = 0;
      ShowInfoLine(st, p, "", 0);
    }
  }
  ModeCorner(st, p);
}

}  // namespace kivo
