#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// A message, acknowledgement or bulletin: the addressee stands at payload
// characters 1-9 and pkt.marker is ":". Messages to the own call are stored
// and answered, acknowledgements mark own lines, bulletins and other
// stations' traffic go to their lists.
void DecodeMessage(State& st, Platform& p, RcvPacket& pkt);

// Marks the first open outgoing line to sender (9 characters) whose number
// is number (any line for an empty number) as acknowledged and logs it; the
// next line to the same station then goes out at once. One line per call.
void MatchAck(State& st, Platform& p, std::string_view sender, std::string_view number);

// The Morse sender used by the message side.
void MessageMorse(State& st, Platform& p, std::string_view text);

}  // namespace kivo
