#include <cmath>
#include <string>

#include "core/prompt.h"
#include "core/station_table.h"
#include "gfx/screen.h"
#include "symbols/cursor.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

// Cuts or pads to exactly width characters, so that a short text wipes out a longer one printed
// there before.
std::string Fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

int RowTop(const SymbolParts& st, int row) {
  return gfx::ToPixel(static_cast<float>(row - 1) * st.screen.rowHeight);
}
int RowBottom(const SymbolParts& st, int row) {
  return gfx::ToPixel(static_cast<float>(row) * st.screen.rowHeight) - 1;
}

// The heard counts of the latest hours, as the heard page prints them.
std::string HeardSummary(const HeardRow& h) {
  std::string out;
  for (int slot = 1; slot <= 6; ++slot) {
    // A slot stores its count as a character 32 higher: a blank is 0 and '%' (37) is 5. The
    // unsigned cast keeps codes above 127 from turning negative.
    const int n = static_cast<unsigned char>(h.At(slot)) - 32;
    if (n > 0) {
      const std::string num = std::to_string(n);
      // Each slot takes three characters whatever its count: 5 gives " 5 ", and 123 keeps its last
      // two digits, "23 ".
      out += (num.size() < 2 ? " " + num : num.substr(num.size() - 2)) + " ";
    } else {
      out += " . ";
    }
  }
  return out;
}

}  // namespace

void ShowHooked(SymbolParts& st, Platform& p, int row) {
  if (row < 0 || row >= st.tables.StationRows()) return;
  Tables& t = st.tables;
  SymbolState& ss = st.symbols;
  const Record80& r = t.stationRecord[static_cast<size_t>(row)];
  const RecordPosition pos = ReadRecordPosition(r.view());
  if (pos.lat != 0 || pos.lon != 0) {
    st.view.cursorLat = static_cast<float>(pos.lat);
    st.view.cursorLon = static_cast<float>(pos.lon);
  } else {
    st.view.cursorLat = st.settings.centerLat;
    st.view.cursorLon = st.settings.centerLon;
  }
  MoveCursor(st, p);

  const int rows = st.screen.textRows;
  const bool hooked = row == t.selectedStation;
  int colour = hooked ? 14 : 10;
  if (r.At(37) == '_' || r.At(37) == 'W') colour = 9;
  p.screen.PrintAt(rows - 3, 1, hooked ? " Hooked " : " Cursr@ ", colour);
  if (ss.hookRingDrawn) {
    p.screen.Circle(gfx::ToPixel(ss.hookRingX), gfx::ToPixel(ss.hookRingY), 20, 0);
  }
  p.screen.Circle(gfx::ToPixel(ss.cursorX), gfx::ToPixel(ss.cursorY), 20, colour);
  ss.hookRingX = ss.cursorX;
  ss.hookRingY = ss.cursorY;
  ss.hookRingDrawn = true;
  p.screen.Print(std::string(r.Get(1, 9)) + std::string(36, ' '), colour);
  p.screen.PrintAt(rows - 2, 1, " Pos:" + Fit(r.Get(11, 70), 75), st.settings.foreColour);

  t.statusIndex = -1;
  for (int i = 0; i <= t.statusCount && i < kStatusRows; ++i) {
    if (t.statusTable[static_cast<size_t>(i)].Get(1, 9) == r.Get(1, 9)) {
      t.statusIndex = i;
      break;
    }
  }
  const std::string beacon =
      t.statusIndex >= 0
          ? " Bcn:" + Fit(t.statusTable[static_cast<size_t>(t.statusIndex)].From(18), 74)
          : std::string(80, ' ');
  p.screen.PrintAt(rows - 1, 1, beacon, st.settings.foreColour);
  const PathRow& path = t.stationPath[static_cast<size_t>(row)];
  const std::string_view pv = path.view();
  const size_t gt = pv.find('>');
  p.screen.PrintAt(rows, 54, " Heard: " + HeardSummary(t.stationHeard[static_cast<size_t>(row)]),
                   st.settings.foreColour);
  p.screen.PrintAt(rows, 18, Fit(gt == std::string_view::npos ? "" : pv.substr(gt), 36),
                   st.settings.foreColour);
  p.screen.PrintAt(rows, 8, std::string(1, path.At(1)), st.settings.foreColour);
  p.screen.Box(0, RowTop(st, rows - 1), gfx::kWidth - 1, RowBottom(st, rows), colour);

  if (hooked) {
    ShowPromptLine(
        st, p, " HOOKED:  All-bcns, Del, Move (Move cursr, hit INS), ENTER to unhook, Send ", 14);
  } else {
    ShowPromptLine(st, p, "", 0);
  }
  if (st.screen.currentPage == "MAP") RangeBearing(st, p, false);
}

void FindAtCursor(SymbolParts& st, Platform& p) {
  Tables& t = st.tables;
  const float window = st.settings.mapRange * 0.0008f;
  int found = -1;
  for (int row = std::min(t.stationCount, st.tables.StationRows() - 1); row >= 0; --row) {
    const RecordPosition pos = ReadRecordPosition(t.stationRecord[static_cast<size_t>(row)].view());
    if (std::fabs(pos.lat - st.view.cursorLat) < window &&
        std::fabs(pos.lon - st.view.cursorLon) < window) {
      found = row;
      break;
    }
  }
  if (found >= 0) {
    if (found != t.selectedStation) {
      t.selectedStation = found;
    } else {
      t.selectedStation = -1;
      t.alarmStation = -1;
    }
    ShowHooked(st, p, found);
    return;
  }
  const int row = st.screen.textRows - 3;
  p.screen.PrintAt(row, 1, "Nothing found...", st.settings.foreColour);
  p.screen.Box(0, RowTop(st, row), 128, RowBottom(st, row), 10);
  t.selectedStation = -1;
  ShowPromptLine(st, p, "", 0);
}

void StepStation(SymbolParts& st, Platform& p, int index, int direction) {
  const int last = std::min(st.tables.stationCount, st.tables.StationRows() - 1);
  const int step = direction < 0 ? -1 : 1;
  bool inView = false;
  for (int tries = 0; tries <= last; ++tries) {
    if (index > last) index = 0;
    if (index < 0) index = last;
    float erase = 0;
    inView = DrwUnit(st, p, erase, index, "", 0, 0).near;
    if (inView) break;
    if (tries < last) index += step;
  }
  if (index > last) index = 0;
  if (index < 0) index = last;
  st.tables.currentStation = index;
  ShowHooked(st, p, index);
  if (!inView) {
    ShowPromptLine(
        st, p, " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ",
        14);
  }
}

}  // namespace kivo
