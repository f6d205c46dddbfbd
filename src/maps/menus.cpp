#include "maps/menus.h"

#include <cmath>

#include "core/grid.h"
#include "core/lat_lon_format.h"
#include "core/projection.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "gfx/screen.h"
#include "maps/map_index.h"
#include "maps/mouse_steer.h"
#include "maps/plot.h"
#include "symbols/cursor.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"
#include "symbols/symbol_pages.h"

namespace kivo {
namespace {

// Flags are -1 for on and 0 for off, and the bitwise complement swaps exactly these two: ~0 is -1
// and ~-1 is 0. A flag holding 1 would become -2, which the tests for -1 in FeaturesMenu would
// miss.
int Toggle(int flag) {
  return ~static_cast<int>(std::lround(static_cast<double>(flag)));
}

void Post(MapParts& st, Platform& p, std::string key) {
  double now = p.clock.Seconds();
  if (std::fabs(now - st.map.lastClickTime) < 0.2) return;
  st.map.lastClickTime = now;
  st.loop.lineBuffer = std::move(key);
}

// The character list keeps the leading NUL as part of the string; built from a plain literal, the
// string would end before it and be empty.
const std::string kHomeKey{'\0', 'G'};

// A press that moves further than this is a drag, not a click.
constexpr int kDragPixels = 3;
constexpr double kDoubleClickSec = 0.5;

void ListFiles(MapParts& st, Platform& p, std::string_view pattern, int firstRow) {
  std::vector<std::string> names;
  p.files.List(pattern, names);
  int row = firstRow;
  int col = 1;
  for (const std::string& n : names) {
    if (row > st.screen.textRows) break;
    p.screen.PrintAt(row, col, n, st.settings.foreColour);
    col += 16;
    if (col > 65) {
      col = 1;
      ++row;
    }
  }
}

// A file stem typed by the operator: letters, digits and a few marks only,
// so that no answer can name a file outside the overlay folder.
bool SafeStem(std::string_view s) {
  if (s.empty() || s.size() > 12) return false;
  for (char c : s) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  // A single dot passes, so a name typed with its own extension is accepted, while two dots in a
  // row are refused.
  return s.find("..") == std::string_view::npos;
}

}  // namespace

int FeaturesMenu(MapParts& st, Platform& p) {
  MapState& m = st.map;
  Settings& s = st.settings;
  std::string key =
      PromptKey(st, p, "FEATURES: All, Brdrs, Calls, Dim, Headings, Labels, Roads, *RR, Water");
  if (key.empty()) return kMapNothing;
  int result = kMapSelect;
  switch (key[0]) {
    case 'D':
      m.dimMap = Toggle(m.dimMap);
      break;
    case 'W':
      m.showWater = Toggle(m.showWater);
      break;
    case 'R':
      m.showRoads = Toggle(m.showRoads);
      break;
    case '*':
      s.brightRailroads = Toggle(s.brightRailroads);
      break;
    case 'B':
      s.showBorders = Toggle(s.showBorders);
      break;
    case 'C':
      st.symbols.showCalls = Toggle(st.symbols.showCalls);
      if (st.symbols.showCalls == -1) result = kMapStations;
      break;
    case 'L':
      m.showLabels = Toggle(m.showLabels);
      if (m.showLabels == -1) result = kMapPlotLabels;
      break;
    case 'H':
      st.symbols.showHeadings = Toggle(st.symbols.showHeadings);
      if (st.symbols.showHeadings == -1) result = kMapStations;
      break;
    case 'A':
      s.showAllFeatures = Toggle(s.showAllFeatures);
      if (s.showAllFeatures == -1) {
        m.showWater = m.showRoads = s.showBorders = st.symbols.showCalls = m.showLabels =
            st.symbols.showHeadings = -1;
        m.dimMap = 0;
      } else {
        m.showWater = m.showRoads = m.showLabels = 0;
      }
      break;
    default:
      break;
  }
  return result;
}

void ChooseMapList(MapParts& st, Platform& p) {
  std::string prompt =
      "Using MAPLIST." + st.settings.mapListExt + ".  Enter another (USA,EAS,WES,SE,MID,CEN,etc)";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty() || answer.size() > 3) return;
  for (char c : answer) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return;
  }
  st.settings.mapListExt = answer;
}

void OverlayMenu(MapParts& st, Platform& p) {
  MapState& m = st.map;
  std::string key = PromptKey(
      st, p, "OVERLAY FILES:  Digis, Freqs, Gates, NWS, Other, RShcks, Stores, Wrecks, Zips");
  if (key.empty()) return;
  std::string stem;
  float limit = 128;
  switch (key[0]) {
    case 'D':
      stem = "DIGIS";
      limit = 256;
      st.symbols.phgPlotMode = -1;
      break;
    case 'F':
      stem = "FREQS";
      limit = 1024;
      st.symbols.phgPlotMode = -1;
      break;
    case 'G':
      stem = "GATES";
      limit = 512;
      break;
    case 'N':
      stem = "NWSPOSNS";
      break;
    case 'R':
      stem = "RSHACKS";
      break;
    case 'S':
      stem = "STORES";
      break;
    case 'W':
      stem = "WRECKS";
      break;
    case 'Z':
      stem = "ZIPS";
      break;
    case 'O': {
      ClearForText(st, p);
      ListFiles(st, p, "POS\\*.*", 2);
      std::string prompt = "Enter Other filename (" + m.overlayOtherName + ")";
      std::string answer;
      float value = 0;
      PromptText(st, p, prompt, answer, value);
      if (!answer.empty()) m.overlayOtherName = answer;
      stem = m.overlayOtherName;
      break;
    }
    default:
      return;
  }
  if (!SafeStem(stem)) {
    ShowPromptLine(st, p, "Not an overlay file name: " + stem, 12);
    st.symbols.phgPlotMode = 0;
    return;
  }
  if (st.screen.twoPages) {
    p.screen.SetPages(1, 1);
    st.screen.visiblePage = 1;
  }
  std::string name = "POS\\" + stem + (stem.find('.') == std::string::npos ? ".POS" : "");
  std::vector<std::string> lines;
  int code = p.files.ReadLines(name, lines);
  if (code != 0) {
    st.error.errorCode = code;
    ShowPromptLine(st, p, "FILE NOT FOUND: " + name, 12);
    st.symbols.phgPlotMode = 0;
    return;
  }
  std::string answer = PromptKey(st, p, "[A] Add to p-list or Onetime-Overlay [O]");
  if (st.settings.mapRange > limit) st.symbols.showCalls = 0;
  Projection pr = CurrentProjection(st);
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '*') {
      ShowPromptLine(st, p, line, 14);
      continue;
    }
    std::size_t bang = line.find('!');
    if (bang == std::string::npos) continue;
    int row = st.tables.stationCount + 1;
    if (row >= st.tables.StationCapacity()) row = st.tables.SpareStationRow();
    Record80& rec = st.tables.stationRecord[static_cast<std::size_t>(row)];
    rec.Clear();
    rec.Put(Field{1, 10}, line.substr(0, bang));
    rec.Put(11, "*");
    rec.Put(12, line.substr(bang + 1));
    EnsureCharGlyphs(st, p);
    float erase = 1;
    DrwUnit(st, p, erase, row, st.symbols.stationFilter, 0, 0);
    RecordPosition pos = ReadRecordPosition(rec.view());
    float x = Xval(pr, static_cast<float>(pos.lon));
    float y = Yval(pr, static_cast<float>(pos.lat));
    bool inView = x >= 0 && x < 640 && y >= 0 && y < static_cast<float>(p.screen.height());
    if (answer == "A" && inView && row < st.tables.StationCapacity()) ++st.tables.stationCount;
  }
  st.symbols.phgPlotMode = 0;
  st.symbols.showCalls = -1;
}

void TrafficPlot(MapParts& st, Platform& p) {
  Projection pr = CurrentProjection(st);
  auto callOf = [&](int row) {
    std::string_view call = st.tables.stationRecord[static_cast<std::size_t>(row)].Get(1, 9);
    std::size_t blank = call.find(' ');
    return call.substr(0, blank);
  };
  for (int i = 1; i <= st.screen.textRows - 2 && i < kMailRows; ++i) {
    const Record80& line = st.tables.mailRing[static_cast<std::size_t>(i)];
    if (line.Blank()) continue;
    std::size_t gt = line.view().find('>');
    int pLen = gt == std::string_view::npos ? 3 : static_cast<int>(gt);
    if (pLen < 3) pLen = 3;
    std::string sender(line.Get(1, pLen));
    while (!sender.empty() && sender.back() == ' ') sender.pop_back();
    std::string to(line.Get(pLen + 2, 10 - pLen));
    std::size_t blank = to.find(' ');
    if (blank != std::string::npos) to.erase(blank);
    if (sender.empty()) continue;
    int from = -1, dest = -1;
    for (int row = 0; row <= st.tables.stationCount && row < st.tables.StationRows(); ++row) {
      std::string_view call = st.tables.stationRecord[static_cast<std::size_t>(row)].Get(1, 9);
      if (from < 0 && call.substr(0, sender.size()) == sender) from = row;
      if (dest < 0 && !to.empty() && callOf(row) == to) dest = row;
    }
    if (from < 0) continue;
    RecordPosition a =
        ReadRecordPosition(st.tables.stationRecord[static_cast<std::size_t>(from)].view());
    int ax = static_cast<int>(std::lround(Xval(pr, static_cast<float>(a.lon))));
    int ay = static_cast<int>(std::lround(Yval(pr, static_cast<float>(a.lat))));
    if (dest >= 0) {
      RecordPosition b =
          ReadRecordPosition(st.tables.stationRecord[static_cast<std::size_t>(dest)].view());
      p.screen.Line(ax, ay, static_cast<int>(std::lround(Xval(pr, static_cast<float>(b.lon)))),
                    static_cast<int>(std::lround(Yval(pr, static_cast<float>(b.lat)))), 13);
    } else {
      p.screen.Circle(ax, ay, 15, 13);
    }
  }
}

void FormatPlot(MapParts& st, Platform& p) {
  const std::string text = CompressedText(st.view.cursorLat, st.view.cursorLon);
  p.screen.PrintAt(4, 1, text, st.settings.foreColour);
  const float rh = st.screen.rowHeight;
  p.screen.Box(0, gfx::ToPixel(3 * rh), static_cast<int>(text.size()) * 8 + 3, gfx::ToPixel(4 * rh),
               11);
}

std::string GridSquarePlot(MapParts& st, Platform& p, int lines) {
  GridView v;
  v.centerLat = st.settings.centerLat;
  v.centerLon = st.settings.centerLon;
  v.mapRange = st.settings.mapRange;
  v.mapScaleK = st.view.mapScaleK;
  v.aspectX = st.view.aspectX;
  v.screenYCenter = st.screen.screenYCenter;
  v.screenYScale = st.screen.screenYScale;
  v.rowHeight = st.screen.rowHeight;
  v.cursorLat = st.view.cursorLat;
  v.cursorLon = st.view.cursorLon;
  return GridPlot(p.screen, v, lines);
}

int MapsMenu(MapParts& st, Platform& p) {
  MapState& m = st.map;
  Settings& s = st.settings;
  if (m.currentSlot >= 0 && m.currentSlot < kMapSlots) {
    ShowCorner(st, p, m.mapSlots[static_cast<std::size_t>(m.currentSlot)].name, 15);
  }
  std::string key = PromptKey(
      st, p, "MAPS:  Configuration>, Features>, Lock, Overlays>, Plots>, Show>, Up/Dn/Home");
  if (key.empty()) return kMapNothing;
  float ys = st.screen.screenYScale;
  switch (key[0]) {
    case 'U':
      st.loop.lineBuffer = std::string{'\0', 'I'};
      return kMapPendingKey;
    case 'D':
      st.loop.lineBuffer = std::string{'\0', 'Q'};
      return kMapPendingKey;
    case 'G':
      ShowPromptLine(st, p, "MAPS-GO changed to MAPS-HOME", 14);
      [[fallthrough]];
    case 'H':
      st.loop.lineBuffer = kHomeKey;
      return kMapPendingKey;
    case 'F':
      return FeaturesMenu(st, p);
    case 'L':
      if (m.autoMapSelect != -1) {
        m.autoMapSelect = -1;
        p.screen.Box(1, 1, 639, static_cast<int>(std::lround(336 * ys)), 0);
      } else {
        m.autoMapSelect = m.currentSlot;
        p.screen.Box(1, 1, 639, static_cast<int>(std::lround(336 * ys)), 15);
      }
      return kMapNothing;
    case 'O':
      OverlayMenu(st, p);
      return kMapNothing;
    case 'S': {
      std::string k = PromptKey(st, p, "SHOW:  Alternate(Map under this one), MapOverlaps");
      if (k == "M") {
        st.screen.bordersView = -1;
        m.bordersFilled = -1;
        return kMapBorders;
      }
      if (k == "A") {
        st.symbols.showAllStations = -1;
        m.mapDrawMode = 99;
        return kMapSwapPrevious;
      }
      return kMapNothing;
    }
    case 'P': {
      std::string k =
          PromptKey(st, p, "PLOTS:  Borders, DF>, cFormat, Grid-sq, PwrHtGn, RngRngs, Traffic");
      st.symbols.dfPlotKind = -1;
      if (k == "B") {
        st.screen.bordersView = -1;
        m.bordersFilled = 0;
        m.borderRange = s.mapRange / 2;
        return kMapBorders;
      }
      if (k == "D") {
        std::string d = PromptKey(st, p, "DF PLOTS:  Omni, Heard, Notheard");
        if (d.empty() || d == "F") return kMapNothing;
        if (d == "H") st.symbols.dfPlotKind = 1;
        if (d == "N") st.symbols.dfPlotKind = 0;
        st.symbols.dfPlotOn = -1;
        m.mapDrawMode = 1;
        return kMapSelect;
      }
      if (k == "F") FormatPlot(st, p);
      if (k == "G") GridSquarePlot(st, p, 1);
      if (k == "R") RangeBearing(st, p, true);
      if (k == "T") TrafficPlot(st, p);
      if (k == "P") {
        st.symbols.dfPlotOn = 0;
        m.mapDrawMode = 1;
        st.symbols.phgPlotMode = -1;
        return kMapSelect;
      }
      return kMapNothing;
    }
    case 'C': {
      std::string k = PromptKey(
          st, p, "MAP-CONFIG: Background, ChangeMplist, Distros, ListMplists, OffsetDatum, Save");
      if (k == "B" && st.screen.screenMode > 2) {
        m.background = Toggle(m.background);
        s.foreColour = m.background != 0 ? 8 : 15;
        s.backColour = m.background != 0 ? 15 : 0;
        p.screen.SetTextBackground(s.backColour);
      } else if (k == "C") {
        ChooseMapList(st, p);
        return kMapNewIndex;
      } else if (k == "S") {
        return kMapSaveView;
      } else if (k == "D") {
        p.screen.Clear();
        p.screen.PrintAt(3, 1, "MAP DISTRO's LOADED:", s.foreColour);
        ListFiles(st, p, "MAPS\\*.TXT", 5);
      } else if (k == "L") {
        ClearForText(st, p);
        ListFiles(st, p, "MAPLISTS\\*.*", 2);
      } else if (k == "O") {
        std::string prompt =
            "Offset map UP or DOWN(-). Enter offset in yards(" + NumberText(s.mapOffsetNorth) + ")";
        std::string answer;
        float value = 0;
        PromptText(st, p, prompt, answer, value);
        if (!answer.empty() && std::isfinite(value)) s.mapOffsetNorth = value;
        prompt = "Offset map LEFT or RIGHT(-). Enter offset in yards(" +
                 NumberText(s.mapOffsetWest) + ")";
        answer.clear();
        value = 0;
        PromptText(st, p, prompt, answer, value);
        if (!answer.empty() && std::isfinite(value)) s.mapOffsetWest = value;
        return kMapSelect;
      }
      return kMapNothing;
    }
    default:
      return kMapNothing;
  }
}

void RunMapMenuResult(MapParts& st, Platform& p, int result) {
  MapState& m = st.map;
  switch (result) {
    case kMapSelect:
      SelectMap(st, p);
      break;
    case kMapStations:
      DrawAllStations(st, p);
      break;
    case kMapPlotLabels:
      PlotLabels(st, p);
      break;
    case kMapBorders:
      PlotBordersAndLabels(st, p);
      break;
    case kMapSwapPrevious:
      std::swap(m.chosenMap, m.previousMap);
      RedrawMap(st, p);
      break;
    case kMapNewIndex:
      ReadMapIndex(st, p);  // the caller refreshes the status line
      break;
    default:
      break;
  }
}

void ClampRangeForSymbol(MapParts& st, std::string_view symbolPair) {
  char code = symbolPair.empty() ? ' ' : symbolPair.back();
  float lo = 8, hi = 64;
  if (code == 'd') {
    lo = 512;
    hi = 1024;
  } else if (code == 'q') {
    lo = 128;
    hi = 512;
  }
  float& r = st.settings.mapRange;
  if (r > hi) r = hi;
  if (r < lo) r = lo;
}

void TakeHomeView(MapParts& st) {
  st.map.homeLat = st.settings.centerLat;
  st.map.homeLon = st.settings.centerLon;
  st.map.homeRange = st.settings.mapRange;
}

void FitAllStations(MapParts& st) {
  float maxLat = -90, maxLon = -180, minLat = 90, minLon = 180;
  for (int row = 0; row <= st.tables.stationCount && row < st.tables.StationRows(); ++row) {
    RecordPosition pos =
        ReadRecordPosition(st.tables.stationRecord[static_cast<std::size_t>(row)].view());
    float lat = static_cast<float>(pos.lat);
    float lon = static_cast<float>(pos.lon);
    if (lat == 0 || lon == 0) continue;
    maxLat = std::max(maxLat, lat);
    minLat = std::min(minLat, lat);
    maxLon = std::max(maxLon, lon);
    minLon = std::min(minLon, lon);
  }
  if (st.tables.stationCount < 2) return;
  if (maxLat < minLat || maxLon < minLon) return;  // no row had a position
  float dLat = (maxLat - minLat) / 2;
  float dLon = (maxLon - minLon) / 2;
  float size = 1.3f * dLat >= dLon ? 1 + 60 * dLat : 1 + 36 * dLon;
  double n = std::floor(std::log(static_cast<double>(size)) / std::log(2.0));
  st.settings.mapRange = static_cast<float>(std::pow(2.0, n + 1));
  st.settings.centerLat = minLat + dLat;
  st.settings.centerLon = minLon + dLon;
}

bool RecallMapPreset(MapParts& st, Platform& p, int digit) {
  if (digit < 0 || digit >= kMapPresets) return false;
  MapPreset pre = st.map.mapPresets[static_cast<std::size_t>(digit)];
  const int kSaved[] = {3, 5, 7, 9};
  for (std::size_t i = 0; i < 4; ++i) {
    if (kSaved[i] == digit) pre = st.settings.mapPresets[i];
  }
  if (pre.lat == 0) return false;
  st.settings.centerLat = pre.lat;
  st.settings.centerLon = pre.lon;
  st.settings.mapRange = pre.range > 0 ? pre.range : 64;
  st.map.borderRange = st.settings.mapRange;
  SelectMap(st, p);
  return true;
}

void SaveMapPreset(MapParts& st, int digit) {
  const int kSaved[] = {3, 5, 7, 9};
  MapPreset view{st.settings.centerLat, st.settings.centerLon, st.settings.mapRange};
  for (std::size_t i = 0; i < 4; ++i) {
    if (kSaved[i] == digit) {
      st.settings.mapPresets[i] = view;
      st.map.mapPresets[static_cast<std::size_t>(digit)] = view;
    }
  }
}

void MouseInput(MapParts& st, Platform& p, int buttons, int x, int y, int wheel) {
  MapState& m = st.map;
  float ys = st.screen.screenYScale;
  if (m.mouseX < 0) {
    // The first reading is where the pointer rests, not a move: it must not
    // print the cursor readout over a page shown before any map.
    m.mouseX = x;
    m.mouseY = y;
  } else if (x != m.mouseX || y != m.mouseY) {
    m.mouseX = x;
    m.mouseY = y;
    float k = st.view.mapScaleK > 0 ? st.view.mapScaleK : 625;
    st.view.cursorLon =
        st.settings.centerLon - (static_cast<float>(x) - 320) / (k * st.view.aspectX);
    st.view.cursorLat =
        st.settings.centerLat - (static_cast<float>(y) - st.screen.screenYCenter) / (k * ys);
    MoveCursor(st, p);
  }
  // Act on a press, not on every poll while a button is held.
  int pressed = buttons & ~m.mouseButtons;
  const int released = m.mouseButtons & ~buttons;
  m.mouseButtons = buttons;
  bool onMap = st.screen.currentPage == "MAP";
  const bool steerable = onMap && !st.screen.textScreen && !m.zoomBarShown;
  if (wheel != 0 && steerable) ZoomAtPointer(st, p, wheel, x, y);
  if (m.leftArmed) {
    if (std::abs(x - m.pressX) > kDragPixels || std::abs(y - m.pressY) > kDragPixels) {
      m.dragging = true;
    }
    if ((released & 1) != 0) {
      m.leftArmed = false;
      if (m.dragging) {
        m.dragging = false;
        PanByDrag(st, p, m.pressX, m.pressY, x, y);
      } else if (p.clock.Seconds() - m.lastTapTime < kDoubleClickSec &&
                 std::abs(x - m.lastTapX) <= kDragPixels &&
                 std::abs(y - m.lastTapY) <= kDragPixels) {
        m.lastTapTime = -100;
        CentreAtPointer(st, p, x, y);
      } else {
        m.lastTapTime = p.clock.Seconds();
        m.lastTapX = x;
        m.lastTapY = y;
        Post(st, p, "\r");
      }
    }
  }
  if ((pressed & 2) != 0 && !st.screen.textScreen) {
    if (!onMap) {
      Post(st, p, kHomeKey);
    } else {
      m.zoomBarShown = true;
      m.leftArmed = false;
      m.dragging = false;
      int row = st.screen.textRows / 2 + 1;
      p.screen.PrintAt(row, 26, "ZOOM .1 .2 .5  1  2  4  8  16", 14);
      p.screen.Box(186, static_cast<int>(std::lround(168 * ys)), 440,
                   static_cast<int>(std::lround(182 * ys)), 14);
      if (!m.cursorSaved) {
        m.cursorSaved = true;
        m.savedCursorLat = st.view.cursorLat;
        m.savedCursorLon = st.view.cursorLon;
      }
      Post(st, p, "c");
    }
  }
  if ((pressed & 1) != 0) {
    if (m.zoomBarShown) {
      m.zoomBarShown = false;
      double n = std::floor((static_cast<double>(x) - 312) / 24);
      st.settings.mapRange = static_cast<float>(st.settings.mapRange * std::pow(2.0, n));
      st.view.cursorLat = m.savedCursorLat;
      st.view.cursorLon = m.savedCursorLon;
      m.cursorSaved = false;
      MoveCursor(st, p);
      Post(st, p, kHomeKey);
    } else if (onMap && x < 104 && static_cast<float>(y) < 42 * ys) {
      Post(st, p, "P");
    } else if (steerable) {
      // The release says whether this was a click or the start of a drag.
      m.leftArmed = true;
      m.dragging = false;
      m.pressX = x;
      m.pressY = y;
    } else {
      Post(st, p, "\r");
    }
  }
}

}  // namespace kivo
