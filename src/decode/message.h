#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "decode/rcv_packet.h"
#include "decode/report_found.h"
#include "platform/platform.h"

namespace kivo {

// The store step of a message line: a definition is tagged for the
// telemetry history, bulletins and other stations' traffic go to their
// lists, a message to us is stored (or found again) and m.answer gets the
// answer it is owed.
void FileMessage(DecodeParts& st, Platform& p, const RcvPacket& pkt, MessageFound& m);

// The act step: acknowledgements mark own lines, a rejection is sounded, a
// message to us is answered at once (a REPLY line follows) and its free ack
// counted.
void ActOnMessage(DecodeParts& st, Platform& p, const MessageFound& m);

// Marks the first open outgoing line to sender (9 characters) whose number
// is number (any line for an empty number) as acknowledged and logs it; the
// next line to the same station then goes out at once. One line per call.
void MatchAck(DecodeParts& st, Platform& p, std::string_view sender, std::string_view number);

// The Morse sender used by the message side.
void MessageMorse(DecodeParts& st, Platform& p, std::string_view text);

}  // namespace kivo
