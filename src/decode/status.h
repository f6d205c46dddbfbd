#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Sets statusIndex to the first StatusTable row 0..statusCount whose key is key, else -1.
int FindStatus(State& st, std::string_view key);

// Keeps the latest non-position payload of the sender in the StatusTable and
// logs new status texts to the TrafficLog (tags "BCN:", "STA:", "New:").
void StoreStatus(State& st, Platform& p, RcvPacket& pkt);

}  // namespace kivo
