#pragma once

#include <string_view>

#include "decode/decode_result.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// What the gates and the digipeater do with a line read from a port: from
// the radio it is gated to the internet and digipeated; from the internet it
// may go to the radio. Either way it goes to the local port's clients, whose
// filters read what the decoders made of it (r).
void GateHeardLine(State& st, Platform& p, std::string_view line, const DecodeResult& r, int port);

}  // namespace kivo
