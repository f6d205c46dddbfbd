#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maps/map_parts.h"

namespace kivo {

// What one map index file says.
struct MapIndexFile {
  float lat = 0;
  float lon = 0;
  float listRange = 0;        // line 3 as written
  float defaultRange = 0;     // rounded down to a power of two
  std::string mobileSymbols;  // 15 characters when line 4 carries them
  std::array<MapIndexEntry, kMapIndexSize> entries{};
  int count = 0;
  bool tooMany = false;  // 168 or more entries taken
};

// Parses the lines of a map index (pure).
MapIndexFile ParseMapIndex(const std::vector<std::string>& lines);

// The view's choice among entries 1..count: the last whose coverage holds the
// whole view wins, entry 1 when none does. previous gets the one before it.
int ChooseMap(const MapIndexFile& index, float centerLat, float centerLon, float mapRange,
              int& previous);
int ChooseMap(const std::array<MapIndexEntry, kMapIndexSize>& entries, int count, float centerLat,
              float centerLon, float mapRange, float cosCenterLat, int& previous);

// Reads "MAPLISTS\MAPLIST." + the list extension into the index.
void ReadMapIndex(MapParts& st, Platform& p);
// Picks the map for the view and redraws.
void SelectMap(MapParts& st, Platform& p);

}  // namespace kivo
