#pragma once

#include <string>

#include "decode/decode_result.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// What happens to one complete line read from a port: it is kept for the
// view page, decoded, its result stored, then acted on, and counted.
void HandLineOn(State& st, Platform& p, std::string& line);

// The store step: the position a decoded line (or a GPS fix that waited for
// it) brought is written into its row.
void StoreLine(State& st, Platform& p, const DecodeResult& r);

// The act step, after the store: the communications terminal for a TNC
// notice, the positions page's line for a new status, the line counters.
void ActOnLine(State& st, Platform& p, const DecodeResult& r);

}  // namespace kivo
