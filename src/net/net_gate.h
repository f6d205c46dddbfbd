#pragma once

#include <string>
#include <string_view>

#include "core/gate_state.h"
#include "net/net_parts.h"
#include "platform/platform.h"

namespace kivo {

inline constexpr double kNetDupeSec = 30;

// Gate a line heard on the radio to the internet? Never a packet already
// from or bound for the internet (TCPIP, TCPXX, NOGATE, RFONLY, also inside
// a third-party packet), a generic query or our own; the path as heard plus
// ",qAR," and the own call; the same packet again within 30 s is dropped.
GateDecision DecideToNet(std::string_view line, std::string_view ownCall, bool verified,
                         double sameSentAt, double now);

// The step: a line heard on the TNC, gated as DecideToNet says, its reason logged.
void NetGate(NetParts& st, Platform& p, std::string_view line);

}  // namespace kivo
