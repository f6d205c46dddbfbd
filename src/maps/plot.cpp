#include "maps/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/projection.h"
#include "core/prompt.h"
#include "gfx/screen.h"
#include "maps/imported_maps.h"
#include "maps/map_file.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

// Screen pixel of a projected value; far-off values stay far off.
int Px(float v) {
  // lround has no defined result for a NaN or an infinity, so both land at 30000, off the screen.
  if (!std::isfinite(v)) return 30000;
  if (v > 30000) return 30000;
  if (v < -30000) return -30000;
  return static_cast<int>(std::lround(v));
}

bool On(int flag) {
  return flag != 0;
}

float RowHeight(const MapParts& st) {
  return st.screen.rowHeight > 0 ? st.screen.rowHeight : 14;
}

// Place names stand back from station calls: a dimmer colour of the 16.
int PlaceColour(const MapParts& st) {
  return st.settings.foreColour == 7 ? 8 : 7;
}

// The map's own texts and boxes, which no station label may cover: the
// range box and cursor readout at the top left, the top line, the help
// hint and the two status rows.
void ResetMapTexts(MapParts& st) {
  LabelLayout& layout = st.symbols.labels;
  const int rows = st.screen.textRows;
  ResetLabels(layout, rows, static_cast<int>(std::lround(RowHeight(st))));
  ReserveCells(layout, {1, 1, gfx::kColumns});
  ReserveCells(layout, {2, 1, 10});
  ReserveCells(layout, {3, 1, 10});
  ReserveCells(layout, {rows - 2, 63, 18});
  ReserveCells(layout, {rows - 1, 1, gfx::kColumns});
  ReserveCells(layout, {rows, 1, gfx::kColumns});
}

MapSlot* Slot(MapParts& st, int n) {
  if (n < 0 || n >= kMapSlots) return nullptr;
  return &st.map.mapSlots[static_cast<std::size_t>(n)];
}

bool Locked(const MapParts& st) {
  return st.map.autoMapSelect != -1;
}

}  // namespace

std::string NumberText(float value) {
  if (!std::isfinite(value)) return " 0";
  std::string sign = value < 0 ? "-" : " ";
  double a = std::fabs(static_cast<double>(value));
  char buf[40];
  // Whole numbers below ten million print in full: 64 gives " 64". From 1e7 up the general form
  // below takes over and gives " 1E+07".
  if (a == std::floor(a) && a < 1e7) {
    std::snprintf(buf, sizeof buf, "%.0f", a);
    return sign + buf;
  }
  std::snprintf(buf, sizeof buf, "%.7g", a);
  std::string t = buf;
  // Exponent forms must return before the zero trimming, which would cut "1.5e+10" down to
  // "1.5e+1".
  if (t.find('e') != std::string::npos) {
    for (char& c : t) {
      if (c == 'e') c = 'E';
    }
    return sign + t;
  }
  if (t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  // The sign is kept apart until the end, so this test works for negative values too: -0.25
  // becomes "-.25".
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  return sign + t;
}

bool PltLines(MapParts& st, Platform& p) {
  MapState& m = st.map;
  Settings& s = st.settings;
  gfx::Screen& scr = p.screen;
  if (m.mapDrawMode == 0) {
    if (st.screen.twoPages && st.screen.visiblePage == 0) {
      scr.SetPages(1, 0);
      st.screen.visiblePage = 1;
    }
    scr.Clear();
    if (st.screen.twoPages) scr.SetPages(1, 1);
  }
  if (Locked(st) && m.autoMapSelect >= 0 && m.autoMapSelect < kMapSlots) {
    m.currentSlot = m.autoMapSelect;
  }
  if (!(s.mapRange > 0)) s.mapRange = 64;
  st.view.mapScaleK = 10000 / s.mapRange;
  st.view.aspectX = kAspect * st.view.cosCenterLat;

  bool keyPending = false;
  MapSlot* slot = Slot(st, m.currentSlot);
  if (slot != nullptr && slot->scale > 0) {
    float fy = st.view.mapScaleK / slot->scale;
    float fx = fy * st.view.aspectX;
    float ox = Xval(st, slot->originLon + s.mapOffsetWest / 120000);
    float oy = Yval(st, slot->originLat + s.mapOffsetNorth / 120000);
    ShowCorner(st, p, slot->name, 15);
    bool draw = On(s.showAllFeatures) && !(s.mapRange < 500 / slot->scale) && m.mapDrawMode != 1;
    if (draw) {
      if (s.mapRange > 256) {
        const MapPreset& pre = m.mapPresets[1];
        scr.Circle(Px(Xval(st, pre.lon)), Px(Yval(st, pre.lat)),
                   Px(st.view.mapScaleK * m.listRange / 51), 1);
      }
      st.error.traceText = "in PltLines";
      bool pen = false;
      int colour = 15;
      uint16_t style = 0xFFFF;
      auto pixel = [&](const MapPoint& pt, int& x, int& y) {
        x = Px(ox + static_cast<float>(pt.x) * fx);
        y = Px(oy + static_cast<float>(pt.y) * fy);
      };
      for (int r = 1; r <= slot->pointCount && r <= kMapPoints; ++r) {
        const MapPoint& pt = slot->points[static_cast<std::size_t>(r)];
        int x = 0, y = 0;
        if (pt.x != 0) {
          if (pen) {
            pixel(pt, x, y);
            scr.LineTo(x, y, colour, style);
          }
          continue;
        }
        int c = pt.y;
        pen = true;
        if (c == 4 || c == 7 || c == 12) pen = On(m.showRoads);
        if (c == 3) pen = On(m.showWater);
        if (c == 6) pen = On(s.showBorders);
        if (c > 8 && c != 12 && (On(st.screen.bordersView) || On(m.dimMap))) c -= 8;
        style = 0xFFFF;
        if (c == 8) {
          style = 0x00FF;
          if (On(s.brightRailroads)) c = 7;
        }
        colour = c & 15;
        if (r == slot->pointCount) break;
        // An empty polyline has no start point: its next record is another header.
        const MapPoint& start = slot->points[static_cast<std::size_t>(r + 1)];
        if (start.x != 0) {
          pixel(start, x, y);
          scr.Pset(x, y, colour);
          ++r;
        }
        if (std::optional<Key> key = p.keyboard.Poll()) {
          st.loop.lineBuffer = KeyText(*key);
          keyPending = true;
          break;
        }
      }
    }
    slot->useCount += 1;
  }
  m.mapDrawMode = 0;
  DrawScaleBar(st, p);
  if (Locked(st)) {
    scr.Box(1, 1, 639, Px(static_cast<float>(st.screen.textRows - 1) * RowHeight(st)), 15);
  }
  return keyPending;
}

void MapBrdrs(MapParts& st, Platform& p, float lon, float lat, float range, std::string_view name,
              bool fill) {
  MapState& m = st.map;
  float mr = st.settings.mapRange;
  gfx::Screen& scr = p.screen;
  if (range * 2 > mr && range / 2 < mr) {
    int colour = range < mr ? 15 : 14;
    scr.Pset(Px(Xval(st, lon)), Px(Yval(st, lat)), colour);
    scr.Draw(colour == 15 ? "C15L3R6L3U3D6" : "C14L3R6L3U3D6");
  }
  if (On(st.screen.bordersView)) {
    if (m.borderRange < 0.5f) m.borderRange = 0.5f;
    if (m.borderRange > mr) m.borderRange = mr;
    float x = Xval(st, lon);
    float y = Yval(st, lat);
    float h = range * st.view.mapScaleK / 60;
    float w = h * 1.8f;
    h *= st.screen.screenYScale;
    int c = 9;
    if (range > 0) c = 9 + static_cast<int>(std::floor(std::log2(range) + 0.00001f));
    if (c < 9) c = 9;
    while (c > 15) c -= 7;
    if (range > m.borderRange) {
      if (fill && range < 4096) {
        scr.FillBox(Px(x - w), Px(y - h), Px(x + w), Px(y + h), c);
      } else if (range <= 2 * m.borderRange) {
        scr.Box(Px(x - w), Px(y - h), Px(x + w), Px(y + h), c);
      } else {
        scr.Box(Px(x - w), Px(y - h), Px(x + w), Px(y + h), 0);
      }
      if (range > mr / 4) {
        std::string n(name);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        dolabels(st, p, x + w, y + h, n, 1);
      }
    }
  }
  st.error.traceText = "finished MapBrdrs";
}

void PlotLabels(MapParts& st, Platform& p) {
  MapState& m = st.map;
  if (!On(m.showLabels)) return;
  MapSlot* slot = Slot(st, m.currentSlot);
  if (slot == nullptr) return;
  float z = m.borderRange > 0 ? st.settings.mapRange / m.borderRange : 1;
  for (int i = 1; i <= slot->labelCount && i <= kMapLabels; ++i) {
    const MapLabel& l = slot->labels[static_cast<std::size_t>(i)];
    float x = Xval(st, l.lon);
    float y = Yval(st, l.lat);
    if (st.settings.mapRange <= l.range * z) dolabels(st, p, x, y, l.text.Trimmed(), 0);
  }
  st.error.traceText = "PlotLabels>";
}

void dolabels(MapParts& st, Platform& p, float x, float y, std::string_view textIn, int rowOffset) {
  st.error.traceText = "in dolabels";
  std::string text(textIn);
  std::size_t k = 0;
  if (!text.empty() && text[0] == '$') {
    text[0] = '/';
    k = 3;
  } else if (!text.empty() && text[0] == '#') {
    k = 4;
  }
  if (k > 0) {
    auto at = [&](std::size_t pos) { return pos >= 1 && pos <= text.size() ? text[pos - 1] : ' '; };
    char cc = at(k);
    int colour = 15;
    if (cc >= '0' && cc <= '9') colour = cc - '0';
    if (cc >= 'A' && cc <= 'F') colour = cc - 55;
    EnsureCharGlyphs(st, p);
    DrawSymbol(st, p.screen, std::string{at(k - 2), at(k - 1)}, 0, 0, x, y, colour);
    text = text.size() > k ? text.substr(k) : std::string();
  }
  float rh = RowHeight(st);
  float len = static_cast<float>(text.size());
  if (2 * rh < y && y < static_cast<float>(st.screen.textRows - 1) * rh && len * 8 + 8 < x &&
      x < 632) {
    int row = static_cast<int>(std::lrint(y / rh - static_cast<float>(rowOffset)));
    int col = static_cast<int>(std::lrint(x / 8 - len));
    LabelLayout& layout = st.symbols.labels;
    p.screen.PrintAt(row, col, text, layout.classic ? st.settings.foreColour : PlaceColour(st));
    NotePlaceName(layout, {row, col, static_cast<int>(text.size())});
  }
}

void PlotBordersAndLabels(MapParts& st, Platform& p) {
  MapState& m = st.map;
  auto all = [&](bool fill) {
    for (int i = 1; i <= m.mapIndexCount && i < kMapIndexSize; ++i) {
      const MapIndexEntry& e = m.mapIndex[static_cast<std::size_t>(i)];
      MapBrdrs(st, p, e.lon, e.lat, e.range, e.name.Trimmed(), fill);
    }
  };
  if (On(m.bordersFilled)) all(true);
  all(false);
  if (On(st.screen.bordersView)) {
    BordersBanner(st, p);
  } else {
    PlotLabels(st, p);
    CommandSummaryLine(st, p);
  }
}

void RedrawMap(MapParts& st, Platform& p) {
  MapState& m = st.map;
  FindMapSlot(st, p);
  MapSlot* last = Slot(st, m.lastScaleSlot);
  st.settings.mapRange = LimitMapRange(st.settings.mapRange, last ? last->scale : 0);
  bool keyPending = PltLines(st, p);
  ResetMapTexts(st);
  PlotBordersAndLabels(st, p);
  DrawMapAttribution(st.map, st.screen.textRows, st.screen.textScreen, p.screen);
  KeepMapBase(st.symbols.labels, p.screen);
  if (!keyPending) {
    const int rows = std::min(st.tables.stationCount, st.tables.StationRows() - 1);
    if (!st.symbols.labels.classic) {
      for (int row = 0; row <= rows; ++row) ReserveSymbolCells(st, row);
    }
    for (int row = 0; row <= rows; ++row) {
      if (StationRowInView(st, row)) DrawStationRow(st, p, row, 1);
    }
  }
  if (st.tables.selectedStation >= 0) FindAtCursorAfterPlot(st, p);
  MapHelpHint(st, p);
  if (st.symbols.showAllStations == 0) JustBanner(st, p);
  DrawRangeBox(st, p);
  CentreCursor(st, p);
  p.mouse.SetPosition(320, Px(st.screen.screenYCenter));
  m.mouseX = 320;
  m.mouseY = Px(st.screen.screenYCenter);
  m.mapDrawTime = p.clock.Seconds();
}

void DrawRangeBox(MapParts& st, Platform& p) {
  const Settings& s = st.settings;
  float value = s.mapRange;
  if (On(s.metricUnits))
    value = s.mapRange > 4 ? std::floor(s.mapRange * 1.875048f) : s.mapRange * 2;
  std::string num = "  " + NumberText(value);
  std::string text =
      std::string(On(s.metricUnits) ? "KiloM" : "Nmile") + num.substr(num.size() - 4);
  p.screen.PrintAt(1, 2, text, s.foreColour);
  p.screen.Box(0, 0, 82, Px(RowHeight(st)), 12);
}

void DrawScaleBar(MapParts& st, Platform& p) {
  const Settings& s = st.settings;
  const MapState& m = st.map;
  float rh = RowHeight(st);
  int row = st.screen.textRows - 1;
  int top = Px(static_cast<float>(row - 1) * rh);
  int bottom = Px(static_cast<float>(row) * rh);
  bool metric = On(s.metricUnits);
  std::string num = NumberText(metric ? s.mapRange * 1.609f : s.mapRange).substr(0, 5);
  p.screen.PrintAt(row, 40, " <---" + num + (metric ? " Kilometers ---> " : " Statute Mi ---> "),
                   s.foreColour);
  p.screen.Box(320, top, 511, bottom, 14);
  std::string off;
  const struct {
    int flag;
    const char* letter;
  } kFeatures[] = {{s.showAllFeatures, "A "},    {s.showBorders, "B "},
                   {st.symbols.showCalls, "C "}, {st.symbols.showHeadings, "H "},
                   {m.showLabels, "L "},         {m.showRoads, "R "},
                   {m.showWater, "W "}};
  for (const auto& f : kFeatures) {
    if (f.flag != -1) off += f.letter;
  }
  if (!off.empty()) ShowTopLine(st, p, "Features OFF = " + off, 14);
  const float use = static_cast<float>(std::max(0, st.tables.trackCount));
  p.screen.PrintAt(row, 65, " Track Mem" + NumberText(std::floor(use / 2)) + "% ", s.foreColour);
  p.screen.Box(516, top, 639, bottom, 11);
}

void CommandSummaryLine(MapParts& st, Platform& p) {
  ShowBottomLine(st, p, kCommandSummary, 12);
}

void MapHelpHint(MapParts& st, Platform& p) {
  if (st.screen.textScreen) return;
  const int row = st.screen.textRows - 6;
  p.screen.PrintAt(row, 65, "Use F1 for HELP", st.settings.foreColour);
  const float h = st.screen.rowHeight;
  p.screen.Box(508, gfx::ToPixel(h * static_cast<float>(row - 1)), 639,
               gfx::ToPixel(h * static_cast<float>(row)) - 1, 15);
}

void BordersBanner(MapParts& st, Platform& p) {
  const MapState& m = st.map;
  int rows = st.screen.textRows;
  float rh = RowHeight(st);
  p.screen.PrintAt(rows - 1, 1,
                   " Showing BORDERS of all MAPS in  MAPLIST." + st.settings.mapListExt +
                       "  file with ranges of about" + NumberText(std::floor(m.borderRange)) +
                       "mi.",
                   st.settings.foreColour);
  p.screen.PrintAt(
      rows, 1, " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.",
      st.settings.foreColour);
  p.screen.Box(0, Px(static_cast<float>(rows - 2) * rh), 639, p.screen.height() - 1, 14);
}

}  // namespace kivo
