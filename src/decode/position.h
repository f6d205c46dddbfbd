#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// Whether newText counts as a move (or a new comment) of the stored row;
// marks the alarm station and prints the change as the print flags ask.
bool PositChanged(DecodeParts& st, Platform& p, std::string_view newText, int row);

}  // namespace kivo
