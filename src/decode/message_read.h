#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "decode/report_found.h"

namespace kivo {

// Reads a message line (the addressee at payload characters 1-9, pkt.marker
// ":"): who it is to, and what it is to the own station, as ownCall (its
// 9-character key) tells.
MessageFound ReadMessage(const RcvPacket& pkt, std::string_view senderKey,
                         std::string_view ownCall);

}  // namespace kivo
