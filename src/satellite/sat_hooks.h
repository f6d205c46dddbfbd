#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Where the satellite steps leave their packets; each is the one place a
// change of route has to touch.

// The display step's line goes through the decoder exactly like a received
// line, and a decoded position is stored (drawn, listed) at once.
void SatShowLine(State& st, Platform& p, std::string& line);

// The uplink step's line goes out on SatPort: 1 the TNC (serial channel 1,
// as a relayed report), 2 the internet link (serial channel 2).
void SatSendLine(State& st, Platform& p, int satPort, std::string_view line);

}  // namespace kivo
