#include "maps/imported_maps.h"

#include <cctype>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "maps/map_index.h"
#include "platform/files.h"

namespace kivo {

void AppendImportedMaps(MapState& m, Files& files) {
  std::vector<std::string> names;
  if (files.List(kImportedMapLists, names) != 0) return;
  for (const std::string& n : names) {
    std::vector<std::string> lines;
    if (files.ReadLines("MAPLISTS\\" + n, lines) != 0) continue;
    const MapIndexFile f = ParseMapIndex(lines);
    for (int i = 1; i <= f.count && m.mapIndexCount < kMapIndexSize - 1; ++i) {
      m.mapIndex[static_cast<std::size_t>(++m.mapIndexCount)] =
          f.entries[static_cast<std::size_t>(i)];
    }
  }
}

bool IsImportedMap(std::string_view name) {
  static constexpr std::string_view kPrefix = "OSM-";
  if (name.size() < kPrefix.size()) return false;
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != kPrefix[i]) return false;
  }
  return true;
}

void DrawMapAttribution(const MapState& m, int textRows, bool textScreen, gfx::Screen& screen) {
  if (textScreen || m.currentSlot < 0 || m.currentSlot >= kMapSlots) return;
  if (!IsImportedMap(m.mapSlots[static_cast<std::size_t>(m.currentSlot)].name)) return;
  // Above the two status rows.
  screen.PrintAt(textRows - 3, 2, std::string(kOsmAttribution), 7);
}

}  // namespace kivo
