#pragma once

#include <string_view>

#include "core/state.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// Rewrites a Mic-E packet (payload starting with 0x1C, 0x1D, "'" or "`")
// into the internal position form, given the 6 destination characters; may
// leave a telemetry or message text in st.decode.micEText.
void DecodeMicE(State& st, Platform& p, RcvPacket& pkt, std::string_view dest);

}  // namespace kivo
