#pragma once

namespace kivo {

// What the satellite subsystem keeps between calls.
struct SatelliteState {};

}  // namespace kivo
