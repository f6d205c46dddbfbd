#pragma once

#include "platform/options.h"

namespace kivo {

// --serve: the headless station on the real clock with the web console
// beside it; returns the exit status.
int RunServed(Options options);

}  // namespace kivo
