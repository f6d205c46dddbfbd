#pragma once

#include "maps/map_state.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// The state up to the maps layer.
struct MapParts : SymbolParts {
  MapState map;
};

}  // namespace kivo
