#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// This far behind (three quarters of what a port keeps: far more than comes
// between two passes of a station that keeps up), a live port's lines are
// dropped undecoded so the station catches up.
inline constexpr long long kCatchUpBacklog = Serial::kInputKeep / 4 * 3;

// Takes the complete lines every port has, radio first, a line from each
// in turn, and hands each on; it never waits for a line's end. A live port
// far behind has lines skipped undecoded so the station catches up; a port
// whose input waits (a replay) is read as fast as the station can take it.
// Every line lost is counted and said, with its port and why, once a burst.
// True when a port had input (a line, or bytes of one).
bool PollPorts(State& st, Platform& p);

}  // namespace kivo
