#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Hooks a station the web console asked for, as the hook key does for the one
// under the cursor: it becomes the selected station and, while the map shows,
// the view goes to it and its details stand on the bottom lines. Asked again,
// it stays hooked. False when no row holds the call.
bool HookStation(State& st, Platform& p, std::string_view call);

}  // namespace kivo
