#pragma once

#include <string>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// One line from a serial channel (1 TNC, 2 internet): the text up to a
// carriage return, or whatever arrived when the timeout ran out. Leading
// control characters go, except code 2.
std::string ReadPortLine(State& st, Platform& p, int channel, double timeoutSec);

}  // namespace kivo
