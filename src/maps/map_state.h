#pragma once

namespace kivo {

// What the maps subsystem keeps between calls.
struct MapState {};

}  // namespace kivo
