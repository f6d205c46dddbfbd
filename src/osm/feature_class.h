#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kivo {

// How much detail a tile holds: a feature is drawn on the tiles of its own
// detail and of every closer one.
enum class OsmDetail : uint8_t { kWide = 0, kMiddle = 1, kStreet = 2 };
inline constexpr int kOsmDetails = 3;

// The view range (miles) a detail is first drawn at, and the index range of
// its tiles: twice the view, so a tile is never chosen for the next wider view.
inline constexpr float kOsmViewRange[kOsmDetails] = {64, 16, 4};
inline constexpr float kOsmTileRange[kOsmDetails] = {128, 32, 8};

// The tags of a way that decide whether and how it is drawn.
struct OsmWayTags {
  std::string_view highway{}, railway{}, waterway{}, natural{}, boundary{}, adminLevel{}, landuse{};
  bool closed = false;
  // The lowest admin_level of the boundary relations the way belongs to; 0 for none.
  int memberAdminLevel = 0;
  // The way outlines a water area mapped as a relation.
  bool memberWater = false;
};

struct OsmClass {
  uint8_t type = 0;  // the map colour: 12 motorway, 4 main road, 7 street, 8 rail, 3 water...
  OsmDetail detail = OsmDetail::kStreet;
  bool road = false;
  uint8_t priority = 0;  // lower is kept first when a tile is full
};

// What a way is drawn as; nothing for ways the maps leave out (buildings, paths...).
std::optional<OsmClass> ClassifyWay(const OsmWayTags& tags);

// The widest view range (miles) a place name shows from: city 64, town 16,
// village 4, suburb 2; 0 for other places.
float PlaceRange(std::string_view place);

// The admin_level text as a number, 0 when it is not one.
int AdminLevel(std::string_view text);

}  // namespace kivo
