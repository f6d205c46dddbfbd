#pragma once

#include <string_view>

namespace kivo {

struct MapState;
class Files;
namespace gfx {
class Screen;
}

// The map lists imports write, beside the station's own.
inline constexpr const char* kImportedMapLists = "MAPLISTS\\*.OSM";

// Adds the entries of the map lists an import wrote (MAPLISTS\*.OSM, in
// name order) after those of the list in use, while the index has room;
// the later entries are the closer maps, so they win where they cover the view.
void AppendImportedMaps(MapState& m, Files& files);

// An imported map (its index name begins "OSM-"), drawn with the licence line.
bool IsImportedMap(std::string_view name);

// The licence line of imported maps: CP437 has no copyright sign.
inline constexpr std::string_view kOsmAttribution = "(c) OpenStreetMap contributors";

// Prints the licence line in the map's lower left corner when the map drawn is imported.
void DrawMapAttribution(const MapState& m, int textRows, bool textScreen, gfx::Screen& screen);

}  // namespace kivo
