#pragma once

#include "net/net_parts.h"
#include "satellite/satellite_parts.h"
#include "setup/setup_state.h"

namespace kivo {

// The state up to setup. Satellite and net sit side by side below setup, each
// on the one MapParts they share (digi and osm need nothing of their own):
// their functions take SatelliteParts or NetParts, never each other's.
struct SetupParts : SatelliteParts, NetParts {
  SetupState setup;
};

}  // namespace kivo
