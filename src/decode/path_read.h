#pragma once

#include "decode/rcv_packet.h"
#include "decode/report_found.h"

namespace kivo {

// The path a line leaves in its station's row: its header, and whether the
// station was heard direct (no "*" in the line, or only the one inside the
// source call).
PathFound ReadPath(const RcvPacket& pkt);

}  // namespace kivo
