#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// After a line was decoded: a "*** CON" notice of the TNC opens the
// communications terminal on the TNC channel with that line.
void ServeConnectNotice(State& st, Platform& p);

}  // namespace kivo
