#pragma once

#include <string_view>

#include "transmit/transmit_parts.h"

namespace kivo {

// Digipeater hops of a path such as " VIA RELAY,WIDE": 1 plus the commas
// before any "/" (an empty path counts one hop).
int HopCount(std::string_view digiPath);

// The shared back-off: interval = interval x factor + 2, capped (when
// capSwitch is nonzero) at capFactor x the ceiling of 600 s per hop, itself
// no more than the configured maximum; due = now + interval.
void NextTxTime(const TransmitParts& st, double now, float& interval, float factor, float capFactor,
                int capSwitch, double& due);

}  // namespace kivo
