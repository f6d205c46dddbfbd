#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Leaves the dozing text screen (the map must then be drawn again).
void LeaveDoze(State& st, Platform& p);

// A cleared text page to print on: out of the doze mode, on page 0 so that a
// map on page 1 survives, page 0 shown.
void ClearTextPage(State& st, Platform& p);

// The names matching a DOS wildcard, four to a row from a text row; the row
// after the last one printed.
int ListFilesAt(State& st, Platform& p, std::string_view pattern, int row);

}  // namespace kivo
