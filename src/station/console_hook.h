#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Hooks the stations the web console asked for, as the hook key does for the
// one under the cursor: the station becomes the selected one and, while the
// map shows, the view goes to it and its details stand on the bottom lines.
void HookFromConsole(State& st, Platform& p);
// One call; false when no row holds it.
bool HookStation(State& st, Platform& p, std::string_view call);

}  // namespace kivo
