#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// What the gates and the digipeater do with a line read from a port: from
// the radio it is gated to the internet and digipeated; from the internet it
// may go to the radio.
void GateHeardLine(State& st, Platform& p, std::string_view line, int port);

}  // namespace kivo
