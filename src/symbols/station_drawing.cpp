#include "symbols/station_drawing.h"

#include <optional>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/projection.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/weather.h"
#include "gfx/screen.h"
#include "symbols/draw_symbol.h"

namespace kivo {
namespace {

int Px(float v) {
  return gfx::ToPixel(v);
}

// 1-based position of text in a record at or after a column; 0 when absent.
int Find(const Record80& r, std::string_view text, int from) {
  const std::string_view v = r.view();
  if (from < 1) from = 1;
  if (from > Record80::kWidth) return 0;
  const size_t k = v.find(text, static_cast<size_t>(from - 1));
  return k == std::string_view::npos ? 0 : static_cast<int>(k) + 1;
}

// 1-based characters of a text; what lies beyond its end is left out.
std::string Chars(std::string_view text, int col, int len) {
  // A start beyond the end must be caught here, since substr throws for it; a length that runs
  // past the end is merely cut short.
  if (col < 1 || len <= 0 || static_cast<size_t>(col) > text.size()) return {};
  return std::string(text.substr(static_cast<size_t>(col - 1), static_cast<size_t>(len)));
}

// The label a weather station shows instead of its call in the winds (1),
// barometer (8) and temperatures (9) modes; empty when it reports no wind.
std::string WxLabel(const Record80& r, int mode, bool metric) {
  const WxSummaryText w = WxSummary(r.From(37), metric);
  if (w.summary.empty()) return {};
  const std::string time(r.Get(14, 5));
  // The first character is dropped, and the empty case is split off because substr(1) on an empty
  // string throws.
  const std::string dewRain = w.dewRain.empty() ? std::string() : w.dewRain.substr(1);
  if (mode == 8) return time + w.pressure + "/" + dewRain;
  if (mode == 9) {
    std::string t = w.temperature;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t + "/" + dewRain;
  }
  // The speed's last two digits, the gust mark and the gust's last two digits.
  const std::string wind = Chars(w.summary, 6, 3) + Chars(w.summary, 10, 2);
  return time + wind + "/" + dewRain;
}

int StateColour(char c) {
  switch (c) {
    case '@':
    case '=':
      return 15;
    case '*':
      return 13;
    case '[':
    case '/':
    case '>':
    case '!':
      return 7;
    case '_':
    case '-':
      return 8;
    case '+':
      return 14;
    default:
      return 12;
  }
}

// What a record's course, speed and extension fields say.
struct ReportFields {
  float course = 0;
  float speed = 0;
  float bearing = 0;
  float nrq = 0;
  std::string phg;
  int commentStart = 38;
};

// Later assignments win: first the general default, then the weather or direction-finding default,
// and last the text found in the record itself. For code '\' the keyword becomes DFS, so a PHG
// text in such a record is not looked for.
ReportFields ReadFields(const Record80& r, char code) {
  ReportFields f;
  const char sep = r.At(41);
  std::string keyword = "PHG";
  if (sep == '/' || sep == '@' || sep == '1') {
    auto number = [&](int col) {
      const std::string_view t = r.Get(col, 3);
      // A field holding '%' counts as zero, which the drawing code treats as no course or no
      // speed.
      return t.find('%') != std::string_view::npos ? 0.0f : static_cast<float>(Val(t));
    };
    f.course = number(38);
    f.speed = number(42);
    // The separator doubles as the thousands digit: "0901234" gives course 090 and speed 234 +
    // 1000 = 1234.
    if (sep == '1') f.speed += 1000;
    f.commentStart = 46;
    f.phg = "PHG3020";
  } else {
    f.phg = "PHG3130";
  }
  if (code == '_' || code == 'W') f.phg = "PHG4330";
  if (code == '\\') {
    f.bearing = static_cast<float>(Val(r.Get(46, 3)));
    f.nrq = static_cast<float>(Val(r.Get(50, 3)));
    f.commentStart = 46;
    f.phg = "PHG5230";
    keyword = "DFS";
  }
  if (const int k = Find(r, keyword, 38); k > 0) {
    f.phg = std::string(r.Get(k, 7));
    f.commentStart = k + 8;
  }
  return f;
}

// A missing or non-digit character counts as 0, so a cut-off PHG or DFS text can be read without a
// length check.
float Digit(const std::string& s, size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? static_cast<float>(s[i] - '0') : 0;
}

bool Near(const SymbolParts& st, double lat, double lon) {
  const float range = st.settings.mapRange;
  const float cosLat = st.view.cosCenterLat != 0 ? st.view.cosCenterLat : 1;
  return std::fabs(st.settings.centerLon - lon) < range / (cosLat * 40) &&
         std::fabs(st.settings.centerLat - lat) < range / 50;
}

// A row's latitude and longitude as its record gives them; read again only
// when the columns they come from have changed.
const RowPlace& PlaceOf(SymbolParts& st, int row) {
  std::vector<RowPlace>& places = st.symbols.rowPlaces;
  const size_t rows = static_cast<size_t>(st.tables.StationRows());
  if (places.size() != rows) places.resize(rows);
  RowPlace& pl = places[static_cast<size_t>(row)];
  const std::string_view v = st.tables.stationRecord[static_cast<size_t>(row)].view();
  const std::string_view cols = v.substr(18, pl.columns.size());
  if (!pl.known || std::memcmp(pl.columns.data(), cols.data(), cols.size()) != 0) {
    const RecordPosition pos = ReadRecordPosition(v);
    pl.lat = static_cast<float>(pos.lat);
    pl.lon = static_cast<float>(pos.lon);
    std::memcpy(pl.columns.data(), cols.data(), cols.size());
    pl.known = true;
  }
  return pl;
}

// The longitude of a row as seen from the centre (the other way round the world when nearer).
float ViewLon(const SymbolParts& st, float lon) {
  const Settings& s = st.settings;
  if (s.centerLon - lon > 270) lon += 360;
  if (s.centerLon - lon < -270) lon -= 360;
  return lon;
}

}  // namespace

bool StationRowInView(SymbolParts& st, int row) {
  if (row < 0 || row >= st.tables.StationRows()) return false;
  const Record80& r = st.tables.stationRecord[static_cast<size_t>(row)];
  if (r.At(27) == '\\' && r.At(37) == 'l') return true;  // an area reaches in from anywhere
  const RowPlace& pl = PlaceOf(st, row);
  return Near(st, pl.lat, ViewLon(st, pl.lon));
}

void ReserveSymbolCells(SymbolParts& st, int row) {
  if (!StationRowInView(st, row)) return;
  const RowPlace& pl = PlaceOf(st, row);
  if (pl.lat == 0 || pl.lon == 0) return;
  const float x = Xval(st, ViewLon(st, pl.lon)), y = Yval(st, pl.lat);
  ReserveSymbol(st.symbols.labels, CellsOfSymbol(st.symbols.labels, x, y));
}

float StationAgeHours(const SymbolParts& st, const Platform& p, std::string_view timeText) {
  const Record80 t(timeText);  // state character, then DDHHMMz / HHMMSSh / DDHHMM/
  const std::string date = p.clock.DateText();
  const double today = Val(date.size() >= 5 ? std::string_view(date).substr(3, 2) : "");
  double hours = p.clock.Seconds() / 3600;
  // Zulu stamps are compared with the clock in the same zone.
  if (st.settings.clockIsZulu == 0) hours -= st.settings.timeZone;
  const double now = today * 24 + hours;
  double report = 0;
  const char kind = t.At(8);
  if (kind == 'h') {
    report = today * 24 + Val(t.Get(2, 2)) + Val(t.Get(4, 2)) / 60;
  } else {
    report = Val(t.Get(2, 2)) * 24 + Val(t.Get(4, 2)) + Val(t.Get(6, 2)) / 60;
    if (kind == '/') report -= st.settings.timeZone;
  }
  double age = now - report;
  if (age < -59) age += 744;
  if (!(age > 0)) age = 0;
  if (age > 48) age = 48;
  return static_cast<float>(age);
}

ScreenPoint ProjectPoint(SymbolParts& st, float bearing, float distance, float lon, float lat) {
  float dLat = 0, dLon = 0;
  if (bearing != 0) {
    const float limit = 8 * st.settings.mapRange;
    if (distance > limit) distance = limit;
    const float theta = (90 - bearing) / 57.3f;
    const float cosLat = st.view.cosCenterLat != 0 ? st.view.cosCenterLat : 1;
    dLat = std::sin(theta) * distance / 60;
    dLon = std::cos(theta) * distance / (cosLat * 60);
  }
  return {Xval(st, lon - dLon), Yval(st, lat + dLat)};
}

void DrawCallLabel(SymbolParts& st, Platform& p, float x, float y, std::string_view symbol,
                   float age, char mark, std::string_view label, std::string_view key) {
  st.error.traceText = "indocalls";
  const float rh = st.screen.rowHeight > 0 ? st.screen.rowHeight : 14;
  if (!(x < 616 && x > 8 && rh < y && y < static_cast<float>(st.screen.textRows - 1) * rh)) return;
  if (symbol.size() >= 2 && symbol[1] == ' ') return;
  const std::string& last = st.screen.lastCommand;
  if (last == "J" && age > 2) return;
  if (last == "*" && mark != 'S') return;
  const char table = symbol.empty() ? '/' : symbol[0];
  const int row = static_cast<int>(std::lround((y + 1) / rh)) + (table != '/' ? 1 : 0);
  const int col = static_cast<int>(std::lround(x / 8 + 3));
  std::string text(label);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const long room = std::lround((616 - x) / 8);
  if (room < static_cast<long>(text.size())) text.resize(static_cast<size_t>(std::max(0L, room)));
  LabelLayout& layout = st.symbols.labels;
  if (layout.classic) {
    p.screen.PrintAt(row, col, text, st.settings.foreColour);
    if (!text.empty()) NoteStationLabel(layout, key, {row, col, static_cast<int>(text.size())});
    return;
  }
  RemoveStationLabel(layout, p.screen, key);
  if (text.empty()) return;
  const std::optional<LabelCells> at = FindLabelPlace(
      layout, {row, col, static_cast<int>(text.size())}, CellsOfSymbol(layout, x, y));
  if (!at) return;  // no room at this scale: the symbol alone until the view is closer
  p.screen.PrintAt(at->row, at->col, text, st.settings.foreColour);
  NoteStationLabel(layout, key, *at);
}

UnitDrawn DrwUnit(SymbolParts& st, Platform& p, float& erase, int row, std::string_view filter,
                  int colourIndex, int mode) {
  UnitDrawn out;
  if (row < 0 || row >= st.tables.StationRows()) return out;
  SymbolState& ss = st.symbols;
  const Settings& s = st.settings;
  gfx::Screen& scr = p.screen;
  const Record80 r = st.tables.stationRecord[static_cast<size_t>(row)];
  const float range = s.mapRange > 0 ? s.mapRange : 64;

  bool show = true;
  if ((r.At(35) == ' ' && range < 8) || (r.At(31) == ' ' && r.At(32) == ' ' && range < 512)) {
    show = false;
  }
  // The old position of a station that moves: its label goes with it.
  if (mode == 2 && !ss.labels.classic) RemoveStationLabel(ss.labels, scr, r.Get(1, 9));
  const RowPlace& place = PlaceOf(st, row);
  float lat = place.lat;
  float lon = ViewLon(st, place.lon);
  std::string symbol{r.At(27), r.At(37)};
  const char table = symbol[0];
  const char code = symbol[1];
  const bool area = symbol == "\\l";
  if (!Near(st, lat, lon) && !area) return out;

  out.near = true;
  st.error.traceText = "DrwUnit. Sym=" + symbol;
  std::string label(r.Get(1, 9));
  const char mark = r.At(10);
  const std::string timeText(r.Get(11, 8));

  int colour = mode == 2 ? 1 : StateColour(r.At(11));
  if (code == '_' || code == 'W') {
    colour = (code == '_' && table != '/') ? 10 : 9;
    if (s.wxLabelMode != 0) {
      std::string wx = WxLabel(r, s.wxLabelMode, s.metricUnits != 0);
      if (!wx.empty()) label = std::move(wx);
    }
  }
  if ((code == '#' && table != '/') || Find(r, "WIDE-R", 1) > 0 || Find(r, "W-R", 38) > 0) {
    colour = 10;
  }
  const std::string_view mic = r.Get(51, 4);
  if (mic == "/M7/") colour = 12;
  if (mic == "/M6/") colour = 4;
  if (mic == "/M5/") colour = 14;
  if (mic == "/M4/") colour = 6;
  const char stateChar = r.At(11);
  if (ss.ageGreying != 0 && s.gridFromDest == 0 && stateChar != '*' && stateChar != '+' &&
      StationAgeHours(st, p, timeText) > 2) {
    colour = 8;
  }

  if (!((lat != 0 || lon != 0) && show)) return out;
  const bool pass = !filter.empty() && JustMatch(symbol, filter, colour);
  if (!(pass || mark != ' ' || ss.showAllStations != 0 || st.screen.lastCommand == "*")) {
    out.shown = false;
    return out;
  }
  if (erase != 0) {
    colour = 11;
    scr.Line(Px(ss.lastUnitX), Px(ss.lastUnitY), Px(ss.lastVectorX), Px(ss.lastVectorY), 0);
  }
  ss.lastUnitX = Xval(st, lon);
  ss.lastUnitY = Yval(st, lat);

  ReportFields f = ReadFields(r, code);
  float course = f.course, speed = f.speed, width = 0;
  int symbolColour = colour;
  if (area) {
    const int type = static_cast<int>(course / 100);
    const int areaColour = static_cast<int>(speed / 100);
    const float c = course - 100.0f * static_cast<float>(type);
    const float sp = speed - 100.0f * static_cast<float>(areaColour);
    const float firstY = Yval(st, lat + c * c / 1500);
    const float firstX = Xval(st, type == 6 ? lon - sp * sp / 1500 : lon + sp * sp / 1500);
    symbolColour = 10 * areaColour + type;
    if (const int k = Find(r, "{", 46); k > 0) {
      width = static_cast<float>(Val(r.Get(k + 1, 3))) / range * 182;
    }
    course = firstY;
    speed = firstX;
  } else if (speed != 0 && course != 0 && s.deadReckoning != 0 && colour != 8 && symbol != "/_" &&
             symbol != "\\_" && symbol != "/W" && symbol != "\\W" && symbol != "/G") {
    const float distance = speed * StationAgeHours(st, p, timeText);
    if (2 * range > distance) {
      const ScreenPoint to = ProjectPoint(st, course, distance, lon, lat);
      scr.Circle(Px(ss.lastUnitX), Px(ss.lastUnitY), 3, 15);
      scr.Line(Px(ss.lastUnitX), Px(ss.lastUnitY), Px(to.x), Px(to.y), 7);
      ss.lastUnitX = to.x;
      ss.lastUnitY = to.y;
      if (colour == 15 || colour == 7) colour = symbolColour = 11;
    }
  }

  if (colour != 8 && (code == '@' || code == '/')) {
    // Only the storm kinds count: a blank comment is no storm.
    const std::string_view kind = r.Get(46, 2);
    const int c = kind == "TD" ? 9 : kind == "HC" ? 12 : kind == "TS" ? 14 : 0;
    if (c != 0) {
      colour = symbolColour = c;
      const ScreenPoint centre = ProjectPoint(st, course + 90, speed, lon, lat);
      const struct {
        char key;
        int colour;
      } kRadii[] = {{'>', 12}, {'&', 14}};
      for (const auto& k : kRadii) {
        const int at = Find(r, std::string(1, k.key), 48);
        if (at == 0) continue;
        const float radius =
            std::fabs(static_cast<float>(Val(r.Get(at + 1, 3))) - speed) * st.view.mapScaleK / 51;
        if (radius < 1200) scr.Circle(Px(centre.x), Px(centre.y), Px(radius), k.colour);
      }
    }
  }

  if (st.symbols.phgPlotMode != 2 && std::fabs(course) < 8000 && std::fabs(speed) < 8000 &&
      std::fabs(ss.lastUnitX) < 8000 && std::fabs(ss.lastUnitY) < 8000) {
    if (ss.replayDots != 0) symbol = "//";
    DrawSymbol(st, scr, symbol, course, speed, ss.lastUnitX, ss.lastUnitY, symbolColour, width);
  }
  if (row == 0 && code != '_' && code != 'W' && st.loop.ownCourse != 0) course = st.loop.ownCourse;

  ss.lastVectorX = ss.lastUnitX;
  ss.lastVectorY = ss.lastUnitY;
  if (course != 0 && speed >= 0 && st.symbols.showHeadings != 0 && colour != 8) {
    const float len = std::log(speed + 2) * 9;
    const float theta = (90 - course) / 57.3f;
    const float cosLat = st.view.cosCenterLat != 0 ? st.view.cosCenterLat : 1;
    ss.lastVectorX = ss.lastUnitX + std::cos(theta) * len / cosLat;
    ss.lastVectorY = ss.lastUnitY - std::sin(theta) * len * st.screen.screenYScale;
    if ((code == '_' || code == 'W') && speed == 0) {
      ss.lastVectorX = ss.lastUnitX;
      ss.lastVectorY = ss.lastUnitY;
    }
    if (code != ' ' && code != 'l') {
      scr.Line(Px(ss.lastUnitX), Px(ss.lastUnitY), Px(ss.lastVectorX), Px(ss.lastVectorY),
               colour == 1 ? 8 : 15);
    }
  }

  if (code == '\\' && f.bearing > 0 && f.nrq >= 1 && st.symbols.showHeadings != 0) {
    const int nrq = static_cast<int>(f.nrq);
    const int n = nrq / 100, rr = (nrq - 100 * n) / 10, q = nrq - 100 * n - 10 * rr;
    const uint16_t style = q >= 8 ? 0xFFFF : static_cast<uint16_t>((1 << (2 * q)) - 1);
    const ScreenPoint to = ProjectPoint(st, f.bearing, static_cast<float>(1 << rr), lon, lat);
    scr.Line(Px(ss.lastUnitX), Px(ss.lastUnitY), Px(to.x), Px(to.y), 14, style);
  }

  bool labelOn = (st.symbols.showCalls != 0 || s.wxLabelMode != 0) && colour != 8;
  if (symbol == "\\m") {
    const int open = Find(r, "{", 38);
    const int close = open > 0 ? Find(r, "}", open + 1) : 0;
    label = close > open ? std::string(r.Get(open + 1, close - open - 1)) : std::string();
    ss.lastUnitX -= 16;
    if (range > 32) labelOn = false;
  }
  if (labelOn && (range < 1024 || symbol == "/0")) {
    if (mode != 2 || ss.labels.classic) {
      DrawCallLabel(st, p, ss.lastUnitX, ss.lastUnitY, symbol, StationAgeHours(st, p, timeText),
                    mark, label, r.Get(1, 9));
    }
  }

  if (st.symbols.phgPlotMode != 0) {
    const bool dfs = f.phg.rfind("DFS", 0) == 0;
    const float pw = Digit(f.phg, 3), h = Digit(f.phg, 4), g = Digit(f.phg, 5);
    float power = pw * pw;
    if (dfs) power = st.symbols.phgPlotMode == 2 ? (pw != 0 ? 10 / (pw * pw) : 10) : 10;
    const float height = 10 * std::pow(2.0f, h);
    const float gain = std::pow(10.0f, g / 10);
    const float dir = std::min(Digit(f.phg, 6) * 45, 360.0f);
    const float reach = std::sqrt(std::sqrt(power * gain / 20) * 2 * height);
    ScreenPoint centre{Xval(st, lon), Yval(st, lat)};
    if (dir != 0) centre = ProjectPoint(st, dir, reach / 3, lon, lat);
    const int radius = Px(reach * st.view.mapScaleK / 51);
    if (st.symbols.phgPlotMode == 2) {
      static constexpr int kDiskColours[10] = {8, 1, 9, 7, 3, 11, 5, 13, 4, 12};
      const int c = kDiskColours[colourIndex >= 0 && colourIndex <= 9 ? colourIndex : 0];
      scr.Circle(Px(centre.x), Px(centre.y), radius, c);
      scr.Paint(Px(centre.x), Px(centre.y), c);
    } else if (!(dfs && st.symbols.phgPlotMode == 3)) {
      scr.Circle(Px(centre.x), Px(centre.y), radius, colour);
    }
    erase = reach;
  }
  return out;
}

bool DfPlotRow(SymbolParts& st, Platform& p, int row, int mode) {
  if (row < 0 || row >= st.tables.StationRows()) return true;
  const std::string_view v = st.tables.stationRecord[static_cast<std::size_t>(row)].view();
  const std::size_t k = v.find("DFS", 37);
  if (k == std::string_view::npos || k + 3 >= v.size()) return true;
  const char digit = v[k + 3];
  const int strength = digit >= '0' && digit <= '9' ? digit - '0' : 0;
  const int kind = st.symbols.dfPlotKind;
  if ((kind == 1 && strength == 0) || (kind == 0 && strength != 0)) return true;
  const int kept = st.symbols.phgPlotMode;
  st.symbols.phgPlotMode = 2;
  float erase = 0;
  const UnitDrawn d = DrwUnit(st, p, erase, row, st.symbols.stationFilter, strength, mode);
  st.symbols.phgPlotMode = kept;
  return d.shown;
}

bool DrawStationRow(SymbolParts& st, Platform& p, int row, int mode) {
  EnsureCharGlyphs(st, p);
  if (st.symbols.dfPlotOn != 0) return DfPlotRow(st, p, row, mode);
  float erase = 0;
  return DrwUnit(st, p, erase, row, st.symbols.stationFilter, 0, mode).shown;
}

void DrawSentRows(SymbolParts& st, Platform& p) {
  std::vector<int>& rows = st.transmit.sentRows;
  if (rows.empty()) return;
  if (st.screen.currentPage == "MAP") {
    for (const int row : rows) DrawStationRow(st, p, row, 1);
  }
  rows.clear();
}

void DrawAllStations(SymbolParts& st, Platform& p) {
  for (int row = 0; row <= st.tables.stationCount && row < st.tables.StationRows(); ++row) {
    if (StationRowInView(st, row)) DrawStationRow(st, p, row, 0);
  }
}

}  // namespace kivo
