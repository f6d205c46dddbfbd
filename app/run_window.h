#pragma once

#include "platform/options.h"

namespace kivo {

// The station in an SDL2 window on the real clock; returns the exit status.
int RunWindow(const Options& options);

}  // namespace kivo
