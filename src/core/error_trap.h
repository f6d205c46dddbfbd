#pragma once

#include "core/state.h"
#include "platform/platform.h"

namespace kivo {

// How execution goes on after the trap handled a failure. Restarting the main
// loop is the one exception: the trap throws RestartLoop, only the loop catches it.
enum class Continuation { kResumeNext, kRetry };
struct RestartLoop {};

// Handles a failure code from a platform operation (nonzero), as the trap mode says.
Continuation ErrorTrap(State& st, Platform& p, int code);

}  // namespace kivo
