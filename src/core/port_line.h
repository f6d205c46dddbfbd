#pragma once

#include <string>

#include "core/core_parts.h"
#include "core/line_assembly.h"
#include "platform/platform.h"

namespace kivo {

// The line assembly of a serial channel (1 TNC, 2 internet).
LineAssembly& PortAssembly(CoreParts& st, int channel);

// One line from a channel for an answer the station waits for (a TNC's
// reply to a command): the text up to a carriage return, or whatever
// arrived when the timeout ran out. Leading control characters go, except code 2.
std::string ReadPortLine(CoreParts& st, Platform& p, int channel, double timeoutSec);

}  // namespace kivo
