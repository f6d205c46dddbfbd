#include <algorithm>

#include "core/grid.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "maps/menus.h"
#include "text/text.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr float kGridMinRange = 128;
constexpr float kGridCloseRange = 64;
constexpr float kGridMaxRange = 512;

// The last row of first..last whose text starts with the prefix (case ignored).
template <typename Rows>
int LastMatch(const Rows& rows, int first, int last, std::string_view prefix) {
  int found = -1;
  last = std::min(last, static_cast<int>(rows.size()) - 1);
  for (int r = first; r <= last; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    // The row text is upper-cased here but the prefix is not, so it must arrive in upper case, as
    // Find passes it.
    if (text::UpperText(row.Get(1, static_cast<int>(prefix.size()))) == prefix) found = r;
  }
  return found;
}

// The list cursor's place for a found row: the page it is on and its line.
void PlaceOnPage(UiParts& st, int row) {
  const int pageLen = std::max(1, st.screen.textRows - 9);
  st.ui.findFirstRow = pageLen * (row / pageLen);
  int line = row - st.ui.findFirstRow + 5;
  if (line < 4 || line > st.screen.textRows - 2) line = 4;
  st.ui.foundPageLine = line;
}

int FindGrid(UiParts& st, const std::string& answer) {
  std::string text = answer;
  if (text.find(']') == std::string::npos) text += "]";
  const GridSquare g = parseGdSq(text, 0, "ABCD");
  if (!g.valid) return 0;
  Record80 r;
  r.Put(rec::kLat.col, g.position);
  const RecordPosition pos = ReadRecordPosition(r.view());
  Settings& s = st.settings;
  s.centerLat = static_cast<float>(pos.lat);
  s.centerLon = static_cast<float>(pos.lon);
  if (s.mapRange < kGridMinRange) s.mapRange = kGridCloseRange;
  if (s.mapRange > kGridMaxRange) s.mapRange = kGridMaxRange;
  return 6;
}

void NotFound(UiParts& st, Platform& p, const std::string& answer) {
  std::string prompt = "STATION " + answer + " NOT FOUND!\a";
  std::string display = "X";
  float value = 0;
  PromptText(st, p, prompt, display, value);
  const int row = st.screen.textRows - 2;
  const int h = static_cast<int>(st.screen.rowHeight);
  p.screen.Box(0, (row - 1) * h, 639, row * h - 1, 12);
}

}  // namespace

int Find(UiParts& st, Platform& p) {
  Tables& t = st.tables;
  std::string prompt = "Enter CALLSIGN or [GridSquare";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  answer = text::UpperText(answer);
  int result = 0;
  if (answer.empty()) {
    return 0;  // Enter alone: nothing asked for
  } else if (answer[0] == '[') {
    result = FindGrid(st, answer);
  } else {
    t.statusIndex = LastMatch(t.statusTable, 1, t.statusCount, answer);
    t.currentStation = LastMatch(t.stationRecord, 1, t.stationCount, answer);
    const std::string& page = st.screen.currentPage;
    if (OnMap(st)) {
      if (t.currentStation >= 0) {
        result = 5;
        st.screen.lastCommand = " ";
      } else if (t.statusIndex >= 0) {
        result = 7;
        const std::string call(t.statusTable[static_cast<std::size_t>(t.statusIndex)].Get(1, 9));
        p.screen.PrintAt(st.screen.textRows - 3, 1, " CALL:  " + call + std::string(24, ' '),
                         st.settings.foreColour);
      }
    } else if (t.currentStation >= 0 && (page.rfind("PO", 0) == 0 || t.statusIndex < 0)) {
      result = page == "POHEARD" ? 2 : page == "POD" ? 3 : 4;
      PlaceOnPage(st, t.currentStation);
    } else if (t.statusIndex >= 0) {
      result = 1;
      PlaceOnPage(st, t.statusIndex);
    }
  }
  st.ui.findResult = result;
  if (result == 0) NotFound(st, p, answer);
  return result;
}

void MarkGridSquare(UiParts& st, Platform& p) {
  GridSquarePlot(st, p, 1);
}

}  // namespace kivo
