#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo::test {

// Main-loop passes (restarts of the loop included) until done() holds,
// maxSeconds of the clock pass or the station quits; returns done().
bool RunPassesUntil(State& st, Platform& p, const Clock& clock, const std::function<bool()>& done,
                    double maxSeconds);

// The station-table row of a call sign, or -1.
int StationRow(const State& st, const std::string& call);

}  // namespace kivo::test
