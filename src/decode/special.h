#pragma once

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The payloads that ask something of this station rather than report:
// "?WX?" (weather query), "!APRS1<" (mobile symbol set), "!APRSM>" (system
// message), "Ping! ". True when the line was answered and is no report.
bool SpecialPayloads(State& st, Platform& p, const RcvPacket& pkt);

}  // namespace kivo
