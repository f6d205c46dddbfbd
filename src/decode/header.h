#pragma once

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Splits and accepts the header of pkt.line: unwraps relayed ("}") headers,
// sets st.handover.senderKey, destKey, parseResult (0 skip, 1 decode, 99
// Mic-E) and the tag of the stage reached, and pkt.callLen, headerEnd and destCol.
void Parsepak(State& st, Platform& p, RcvPacket& pkt);

// The destination call as the filters compare it: cut at the first
// character below "0" among its 3rd to 7th, at most 6 characters, padded to 9.
std::string DestinationKey(std::string_view line, int destCol, int headerEnd);

}  // namespace kivo
