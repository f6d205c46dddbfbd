#pragma once

#include <functional>

#include "core/core_parts.h"
#include "platform/platform.h"

namespace kivo {

// How execution goes on after the trap handled a failure. Restarting the main
// loop is the one exception: the trap throws RestartLoop, only the loop catches it.
enum class Continuation { kResumeNext, kRetry };
struct RestartLoop {};

// A device that keeps failing with an input/output error is retried this
// many times in a row; then the failure is reported as a device fault.
inline constexpr int kMaxDeviceRetries = 20;

// Selects the trap entry: the display probes of start-up, then General.
void SetTrap(CoreParts& st, TrapMode mode);

// Handles a failure code from a platform operation (nonzero), as the trap mode says.
Continuation ErrorTrap(CoreParts& st, Platform& p, int code);

// Runs one platform operation under the trap, retrying it when the trap says
// so. Returns 0 or the failure code the caller resumes after.
int Trapped(CoreParts& st, Platform& p, const std::function<int()>& operation);

}  // namespace kivo
