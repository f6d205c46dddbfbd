#pragma once

#include "core/core_parts.h"
#include "telemetry/history.h"

namespace kivo {

// The state up to the telemetry layer.
struct TelemetryParts : CoreParts {
  TelemetryState telemetry;  // telemetry definitions, telemetry and weather history
};

}  // namespace kivo
