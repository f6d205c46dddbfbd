#pragma once

#include <string>

#include "station/state.h"

namespace kivo {

// The track history held in memory for the web map: each call with the
// positions it moved through, oldest first, as [longitude, latitude] pairs,
// e.g. {"N1XYZ-9":[[-72.1,41.3],[-72.0,41.4]]}.
std::string TracksJson(const State& st);

}  // namespace kivo
