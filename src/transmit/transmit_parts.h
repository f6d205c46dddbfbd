#pragma once

#include "telemetry/telemetry_parts.h"
#include "transmit/transmit_state.h"

namespace kivo {

// The state up to the transmit layer.
struct TransmitParts : TelemetryParts {
  TransmitState transmit;
};

}  // namespace kivo
