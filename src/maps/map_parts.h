#pragma once

#include "maps/map_state.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// The state up to the maps layer.
struct MapParts : SymbolParts {
  MapState map;
};

// The base of the parts that sit side by side on the maps (satellite, net,
// direction finding): they share the one MapParts of a station as a virtual
// base. A defaulted move of such a part could move that shared base twice, so
// these parts are copied instead of moved.
struct SideBySideParts : virtual MapParts {
  SideBySideParts() = default;
  SideBySideParts(const SideBySideParts&) = default;
  SideBySideParts& operator=(const SideBySideParts&) = default;
};

}  // namespace kivo
