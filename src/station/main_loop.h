#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Everything before the loop: display probing, configuration (or first-time
// setup), map index, backup reload, ports and the internet link.
void StartUp(State& st, Platform& p, const std::vector<std::string>& stationArgs);

// Repeats MainLoopPass until Quit, the error report's quit answer or the host
// stopping; a RestartLoop from the error trap begins a new pass.
void MainLoop(State& st, Platform& p);
void MainLoopPass(State& st, Platform& p);
// The pass without the keys: the periodic work, the internet link, and
// every port's lines; a prompt's wait runs it too. True when a port had
// input.
bool PortsPass(State& st, Platform& p);

// Opens the configured channels: the TNC on 1, the internet link on 2.
void OpenChannels(State& st, Platform& p);

}  // namespace kivo
