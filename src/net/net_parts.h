#pragma once

#include "maps/map_parts.h"
#include "net/net_state.h"

namespace kivo {

// The state up to the net layer: the maps and below, and its own, never a
// neighbour's.
struct NetParts : SideBySideParts {
  NetState net;
};

}  // namespace kivo
