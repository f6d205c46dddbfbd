#include "maps/map_index.h"

#include <cmath>

#include "core/projection.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "maps/imported_maps.h"
#include "maps/map_file.h"
#include "maps/map_parts.h"
#include "maps/menus.h"
#include "maps/plot.h"
#include "platform/platform.h"

namespace kivo {
namespace {

// A number, one blank or comma, and the rest of the line.
double NumberAndRest(std::string_view line, std::string_view& rest) {
  std::size_t end = 0;
  double v = LeadingNumber(line, &end);
  if (end < line.size() && (line[end] == ' ' || line[end] == ',')) ++end;
  rest = line.substr(std::min(end, line.size()));
  return std::isfinite(v) ? v : 0;
}

std::string_view CommaField(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    std::size_t c = line.find(',', start);
    if (c == std::string_view::npos) return {};
    start = c + 1;
  }
  std::size_t c = line.find(',', start);
  return line.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start);
}

// A value that is not finite, or is 1e9 or more in size, becomes 0, so a damaged field cannot
// bring NaN or infinity into the distance tests of ChooseMap.
float FiniteVal(std::string_view text) {
  double v = Val(text);
  return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<float>(v) : 0;
}

}  // namespace

MapIndexFile ParseMapIndex(const std::vector<std::string>& lines) {
  MapIndexFile f;
  auto line = [&](std::size_t i) -> std::string_view {
    return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
  };
  std::string_view rest;
  f.lat = static_cast<float>(NumberAndRest(line(0), rest));
  f.lon = static_cast<float>(NumberAndRest(line(1), rest));
  f.listRange = static_cast<float>(NumberAndRest(line(2), rest));
  f.defaultRange = PowerOfTwoFloor(f.listRange);
  NumberAndRest(line(3), rest);
  if (rest.size() == 22 && rest.substr(0, 7) == "!APRS1<")
    f.mobileSymbols = std::string(rest.substr(7));

  std::size_t i = 4;
  while (i < lines.size() && lines[i] != "* BEGIN *") ++i;
  // Steps past the marker line. Without a marker i ends up beyond the list, the loop below never
  // runs and count is 0.
  ++i;
  int next = 1;
  for (; i < lines.size() && next <= kMapIndexSize - 1; ++i) {
    std::string_view l = lines[i];
    MapIndexEntry& e = f.entries[static_cast<std::size_t>(next)];
    e.name.Set(CommaField(l, 0));
    e.lat = FiniteVal(CommaField(l, 1));
    e.lon = FiniteVal(CommaField(l, 2));
    e.range = FiniteVal(CommaField(l, 3));
    unsigned char first = static_cast<unsigned char>(e.name.At(1));
    if (first > ' ' && first != '*') {
      ++next;
    } else {
      // The line was parsed straight into the next free entry. Wiping it lets the following line
      // reuse that entry, so the entries stay contiguous from 1.
      e = MapIndexEntry{};
    }
  }
  f.count = next - 1;
  // next is one past the last entry taken, so 169 means 168 entries. Filling still goes on up to
  // entry 170.
  f.tooMany = next >= 169;
  return f;
}

int ChooseMap(const std::array<MapIndexEntry, kMapIndexSize>& entries, int count, float centerLat,
              float centerLon, float mapRange, float cosCenterLat, int& previous) {
  int chosen = 1;
  for (int i = 1; i <= count && i < kMapIndexSize; ++i) {
    const MapIndexEntry& e = entries[static_cast<std::size_t>(i)];
    // Distance from the map's centre plus the view's range must stay below the map's range on both
    // axes. With range 64 and a view of 32, half a degree of latitude gives 30 + 32 = 62 and fits;
    // 0.6 gives 68 and does not.
    if (std::fabs(centerLon - e.lon) * 45 * cosCenterLat + mapRange < e.range &&
        std::fabs(centerLat - e.lat) * 60 + mapRange < e.range) {
      previous = chosen;
      chosen = i;
    }
  }
  return chosen;
}

int ChooseMap(const MapIndexFile& index, float centerLat, float centerLon, float mapRange,
              int& previous) {
  float cosLat = static_cast<float>(std::cos(centerLat / 57.296f));
  return ChooseMap(index.entries, index.count, centerLat, centerLon, mapRange, cosLat, previous);
}

void ReadMapIndex(MapParts& st, Platform& p) {
  Settings& s = st.settings;
  MapState& m = st.map;
  std::vector<std::string> lines;
  int code = p.files.ReadLines("MAPLISTS\\MAPLIST." + s.mapListExt, lines);
  if (code == 53) {
    st.error.errorCode = code;
    if (std::lround(s.centerLat) != 0 || std::lround(s.centerLon) != 0) {
      p.screen.Clear();
      p.screen.PrintAt(12, 32, "FILE NOT FOUND", 15);
      s.mapListExt = "USA";
      return;
    }
    p.screen.Clear();
    std::string why = "Can't run without MAPLIST." + s.mapListExt + " file!";
    p.screen.PrintAt(12, 20, why, 15);
    EndWithoutMaps(st, p, why);
  }
  if (code != 0) {
    st.error.errorCode = code;
    p.screen.PrintAt(12, 20, "Can't find MAP or MAPS directory", 15);
    return;
  }
  MapIndexFile f = ParseMapIndex(lines);
  m.mapIndex = f.entries;
  m.mapIndexCount = f.count;
  AppendImportedMaps(m, p.files);
  m.listRange = f.listRange;
  m.mapPresets[1] = MapPreset{f.lat, f.lon, f.defaultRange};
  if (!f.mobileSymbols.empty()) s.mobileSymbolSet = f.mobileSymbols;
  if (f.tooMany) {
    p.screen.Clear();
    p.screen.PrintAt(12, 25, "Too many MAPS in MAPLIST.map file", 15);
    p.screen.PrintAt(14, 16, "Remove mapnames for maps you dont need from the file.", 15);
    PauseSeconds(st, p, 4);
  }
  if (m.useListCenter) {
    m.useListCenter = false;
    s.centerLon = f.lon;
    s.centerLat = f.lat;
    s.mapRange = f.defaultRange;
  } else {
    ShowPromptLine(st, p,
                   " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ",
                   14);
  }
  s.mapRange = PowerOfTwoFloor(s.mapRange);
}

void SelectMap(MapParts& st, Platform& p) {
  MapState& m = st.map;
  m.showingMap = true;
  st.screen.currentPage = "MAP";
  m.selectTime = p.clock.Seconds();
  if (st.settings.justWx != 0) {
    // The weather display shows the weather stations only, with the JUST banner.
    st.symbols.stationFilter = "DoW";
    st.symbols.showAllStations = 0;
  }
  st.view.cosCenterLat = static_cast<float>(std::cos(st.settings.centerLat / 57.296f));
  if (m.autoMapSelect == -1) {
    m.chosenMap =
        ChooseMap(m.mapIndex, m.mapIndexCount, st.settings.centerLat, st.settings.centerLon,
                  st.settings.mapRange, st.view.cosCenterLat, m.previousMap);
  }
  RedrawMap(st, p);
}

}  // namespace kivo
