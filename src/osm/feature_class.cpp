#include "osm/feature_class.h"

namespace kivo {
namespace {

struct RoadRow {
  std::string_view highway;
  uint8_t type;
  OsmDetail detail;
  uint8_t priority;
};

// Motorways in the interstates' colour, main roads red, streets grey.
constexpr RoadRow kRoads[] = {
    {"motorway", 12, OsmDetail::kWide, 0},        {"trunk", 12, OsmDetail::kWide, 0},
    {"motorway_link", 12, OsmDetail::kMiddle, 2}, {"trunk_link", 12, OsmDetail::kMiddle, 2},
    {"primary", 4, OsmDetail::kMiddle, 1},        {"primary_link", 4, OsmDetail::kStreet, 4},
    {"secondary", 4, OsmDetail::kMiddle, 2},      {"secondary_link", 4, OsmDetail::kStreet, 4},
    {"tertiary", 7, OsmDetail::kStreet, 3},       {"tertiary_link", 7, OsmDetail::kStreet, 5},
    {"residential", 7, OsmDetail::kStreet, 5},    {"unclassified", 7, OsmDetail::kStreet, 5},
    {"living_street", 7, OsmDetail::kStreet, 6},
};

}  // namespace

int AdminLevel(std::string_view text) {
  int v = 0;
  if (text.empty() || text.size() > 2) return 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<OsmClass> ClassifyWay(const OsmWayTags& t) {
  if (!t.highway.empty()) {
    for (const RoadRow& r : kRoads) {
      if (r.highway == t.highway) return OsmClass{r.type, r.detail, true, r.priority};
    }
  }
  if (t.railway == "rail") return OsmClass{8, OsmDetail::kMiddle, false, 3};
  if (t.railway == "light_rail" || t.railway == "narrow_gauge" || t.railway == "tram")
    return OsmClass{8, OsmDetail::kStreet, false, 6};
  if (t.natural == "coastline") return OsmClass{11, OsmDetail::kWide, false, 0};
  if (t.waterway == "river") return OsmClass{3, OsmDetail::kMiddle, false, 2};
  if (t.waterway == "canal") return OsmClass{3, OsmDetail::kStreet, false, 4};
  if (t.waterway == "stream") return OsmClass{3, OsmDetail::kStreet, false, 7};
  if (t.memberWater ||
      (t.closed && (t.natural == "water" || t.waterway == "riverbank" || t.landuse == "reservoir")))
    return OsmClass{3, OsmDetail::kStreet, false, 4};
  int level = t.memberAdminLevel;
  if (t.boundary == "administrative") {
    const int own = AdminLevel(t.adminLevel);
    if (own > 0 && (level == 0 || own < level)) level = own;
  }
  if (level >= 2 && level <= 4) return OsmClass{6, OsmDetail::kWide, false, 1};
  if (level >= 5 && level <= 6) return OsmClass{5, OsmDetail::kMiddle, false, 3};
  if (level >= 7 && level <= 8) return OsmClass{5, OsmDetail::kStreet, false, 6};
  return std::nullopt;
}

float PlaceRange(std::string_view place) {
  if (place == "city") return 64;
  if (place == "town") return 16;
  if (place == "village") return 4;
  if (place == "suburb") return 2;
  return 0;
}

}  // namespace kivo
