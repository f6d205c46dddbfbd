#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "osm/feature_class.h"

namespace kivo {

// Positions in OpenStreetMap's own units: 1e-7 degree, east and north positive.
struct OsmBox {
  int32_t west = INT32_MAX, south = INT32_MAX, east = INT32_MIN, north = INT32_MIN;
  bool Empty() const { return west > east; }
  // In degrees; the sums and spans of two 32-bit positions need more than 32 bits.
  double West() const { return west * 1e-7; }
  double East() const { return east * 1e-7; }
  double South() const { return south * 1e-7; }
  double North() const { return north * 1e-7; }
  void Add(int32_t x, int32_t y) {
    if (x < west) west = x;
    if (x > east) east = x;
    if (y < south) south = y;
    if (y > north) north = y;
  }
  bool Overlaps(const OsmBox& o) const {
    return !Empty() && !o.Empty() && west <= o.east && o.west <= east && south <= o.north &&
           o.south <= north;
  }
};

// One way the maps draw: its points are coords[first .. first + 2 * count).
struct OsmFeature {
  OsmClass cls;
  uint32_t first = 0;
  uint32_t count = 0;
  int32_t name = -1;  // into OsmExtract::names, roads only; one number per name
  OsmBox box;
};

struct OsmPlace {
  std::string name;  // as tagged, UTF-8
  int32_t x = 0, y = 0;
  float range = 0;  // widest view range it shows at
};

// What an import keeps of an extract: only what the maps draw.
struct OsmExtract {
  std::vector<int32_t> coords;  // x, y pairs
  std::vector<OsmFeature> features;
  std::vector<std::string> names;
  std::vector<OsmPlace> places;
  int64_t nodesRead = 0;
  int64_t waysRead = 0;
  int64_t relationsRead = 0;
  int64_t roads = 0;
  int64_t missingNodes = 0;  // way points whose node the extract does not hold
  OsmBox box;                // of the features
};

}  // namespace kivo
