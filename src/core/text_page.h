#pragma once

#include <string_view>

#include "core/core_parts.h"
#include "platform/platform.h"

namespace kivo {

// Leaves the dozing text screen (the map must then be drawn again).
void LeaveDoze(CoreParts& st, Platform& p);

// A cleared text page to print on: out of the doze mode, on page 0 so that a
// map on page 1 survives, page 0 shown.
void ClearTextPage(CoreParts& st, Platform& p);

// The names matching a DOS wildcard, four to a row from a text row; the row
// after the last one printed.
int ListFilesAt(CoreParts& st, Platform& p, std::string_view pattern, int row);

}  // namespace kivo
