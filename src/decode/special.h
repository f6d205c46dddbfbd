#pragma once

#include "decode/decode_parts.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// The payloads that ask something of this station rather than report:
// "?WX?" (weather query), "!APRS1<" (mobile symbol set), "!APRSM>" (system
// message), "Ping! ". True when the line was answered and is no report.
bool SpecialPayloads(DecodeParts& st, Platform& p, const RcvPacket& pkt);

}  // namespace kivo
