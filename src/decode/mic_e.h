#pragma once

#include <string>
#include <string_view>

#include "decode/mic_e_fields.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Rewrites a Mic-E packet (payload starting with 0x1C, 0x1D, "'" or "`")
// into the internal position form, given the 6 destination characters; may
// leave a telemetry text in st.decode.micEText.
void DecodeMicE(State& st, Platform& p, RcvPacket& pkt, std::string_view dest);

}  // namespace kivo
