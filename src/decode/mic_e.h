#pragma once

#include <string>
#include <string_view>

#include "core/tables.h"
#include "decode/mic_e_fields.h"
#include "decode/rcv_packet.h"
#include "decode/report_found.h"

namespace kivo {

// Rewrites a Mic-E packet (payload starting with 0x1C, 0x1D, "'" or "`")
// into the internal position form, given the 6 destination characters.
MicEFound ReadMicE(RcvPacket& pkt, std::string_view dest, std::string_view zuluStamp);

// The traffic log line of a Mic-E report's text ("T#MIC..."), from the
// sender at the local time; empty when there is no text or the newest line
// of the log says it already.
std::string MicETraffic(const Tables& t, std::string_view senderKey, std::string_view text);

}  // namespace kivo
