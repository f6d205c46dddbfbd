#pragma once

#include "maps/map_parts.h"
#include "satellite/satellite_state.h"

namespace kivo {

// The state up to the satellite layer: the maps and below, and its own, never a
// neighbour's.
struct SatelliteParts : SideBySideParts {
  SatelliteState satellite;
};

}  // namespace kivo
