#pragma once

#include <string_view>

#include "maps/map_parts.h"
#include "platform/platform.h"

namespace kivo {

// A line heard on a KISS TNC: repeated as DecideDigipeat says, with every
// decision on a packet that asked for a digipeater logged with its reason.
// A text-mode TNC digipeats by itself, so its lines are left alone.
void DigipeatHeard(MapParts& st, Platform& p, std::string_view line, bool internetUp);

}  // namespace kivo
