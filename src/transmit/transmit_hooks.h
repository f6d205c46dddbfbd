#pragma once

#include "station/state.h"

namespace kivo {

// Plugs the transmit side into the engine: the port set-up and TNC flush at
// start-up, and the Morse sender.
void InstallTransmitHooks(State& st);

}  // namespace kivo
