#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// Writes text on the packet line (the last text row of the map screen) from
// a column; a column past 2 clears the row first. Only while the map is
// shown with nothing hooked and no borders view.
void ShowPacketLine(DecodeParts& st, Platform& p, int column, std::string_view text);

}  // namespace kivo
