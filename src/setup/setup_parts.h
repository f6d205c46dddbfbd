#pragma once

#include "maps/map_parts.h"
#include "net/net_state.h"
#include "satellite/satellite_state.h"
#include "setup/setup_state.h"

namespace kivo {

// The state up to setup. Satellite, net, digi and osm sit side by side below
// setup: their functions take MapParts and their own part, never each other's.
struct SetupParts : MapParts {
  SatelliteState satellite;
  NetState net;
  SetupState setup;
};

}  // namespace kivo
