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

// One line from a serial channel (1 TNC, 2 internet): the text up to a
// carriage return, or whatever arrived when the timeout ran out. Leading
// control characters go, except code 2.
std::string ReadPortLine(State& st, Platform& p, int channel, double timeoutSec);

// The Q command: Escape ends at once without saving; "Q" or "X" says goodbye,
// logs off the internet link and saves; any other key resumes.
void Quit(State& st, Platform& p);

// The key for the dispatcher: the pending loop.lineBuffer, else one key from
// the keyboard (extended keys as "\0" + scan code), else "".
std::string NextKey(State& st, Platform& p);

// Opens the configured channels: the TNC on 1, the internet link on 2.
void OpenChannels(State& st, Platform& p);

}  // namespace kivo
