#pragma once

#include "core/state.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// A message, acknowledgement or bulletin: the addressee stands at payload
// characters 1-9 and pkt.marker is ":".
void DecodeMessage(State& st, Platform& p, RcvPacket& pkt);

}  // namespace kivo
