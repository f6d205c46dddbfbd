#pragma once

#include "core/state.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// An NMEA sentence: the payload of a packet ("$GPRMC,..."), or a bare line
// from a local GPS when pkt.headerEnd is 0.
void DecodeNmea(State& st, Platform& p, RcvPacket& pkt);

}  // namespace kivo
