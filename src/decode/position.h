#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Whether newText counts as a move (or a new comment) of the stored row;
// marks the alarm station and prints the change as the print flags ask.
bool PositChanged(State& st, Platform& p, std::string_view newText, int row);

}  // namespace kivo
