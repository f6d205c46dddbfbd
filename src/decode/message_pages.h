#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// The messages page ("READ"): the operator notes, the outgoing and the
// incoming lines above the entry row.
void ShowReadPage(DecodeParts& st, Platform& p);
// Text row of the message entry (just above the incoming list).
int MessageEntryRow(const DecodeParts& st);
// Frames one text row in a colour.
void FrameTextRow(DecodeParts& st, Platform& p, int row, int colour);

// The MAIL page: other stations' traffic, oldest first.
void ShowMailPage(DecodeParts& st, Platform& p);

// What follows every line added to the traffic log: the printer and the
// Morse word after a " %".
void TrafficFollowUps(DecodeParts& st, Platform& p, std::string_view line);
// With Morse alerts on: the newest traffic line on the packet line, then
// "de " + its sender and text in Morse.
void AnnounceNewestTraffic(DecodeParts& st, Platform& p);

// Prints a line on the printer (trailing blanks removed); failures go to the error trap.
void PrintMessageLine(DecodeParts& st, Platform& p, std::string_view line);

}  // namespace kivo
