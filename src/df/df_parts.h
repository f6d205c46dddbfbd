#pragma once

#include "df/df_state.h"
#include "maps/map_parts.h"

namespace kivo {

// The state up to direction finding: the maps and below, and its own, never a
// neighbour's.
struct DfParts : SideBySideParts {
  DfState df;
};

}  // namespace kivo
