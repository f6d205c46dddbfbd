#pragma once

#include <string_view>

#include "core/core_parts.h"
#include "core/gate_state.h"
#include "platform/platform.h"

namespace kivo {

inline constexpr const char* kGateLogFile = "LOGS\\GATE.LOG";

// One decision of a gate or the digipeater: counted, kept among the newest
// for the screen, and, with the log on, appended to LOGS\GATE.LOG with the
// packet's header. A shown one also goes to the traffic log as
// "SOURCE    hhmmss reason", so the traffic page says what happened to it.
void LogGateDecision(CoreParts& st, Platform& p, GateReason why, std::string_view header,
                     std::string_view reason, bool show);

}  // namespace kivo
