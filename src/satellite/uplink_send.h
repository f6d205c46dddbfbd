#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "satellite/satellite_parts.h"

namespace kivo {

// The uplink step's line goes out on SatPort: 1 the TNC (serial channel 1,
// as a relayed report), 2 the internet link (serial channel 2).
void SatSendLine(SatelliteParts& st, Platform& p, int satPort, std::string_view line);

}  // namespace kivo
