#pragma once

#include <string>
#include <string_view>

#include "decode/nmea_fields.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// An NMEA sentence: the payload of a packet ("$GPRMC,..."), or a bare line
// from a local GPS when pkt.headerEnd is 0. The station is the one of
// st.handover.senderKey.
void DecodeNmea(State& st, Platform& p, RcvPacket& pkt);

// The symbol table and code (2 characters) a GPS station is drawn with: by
// its SSID, its status text, the destination (GPSxyz, SYMxyz), or for the
// own row its own record.
std::string GpsSymbol(const State& st, int row, std::string_view destKey);

}  // namespace kivo
