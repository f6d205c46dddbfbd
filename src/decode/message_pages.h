#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The messages page ("READ"): the operator notes, the outgoing and the
// incoming lines above the entry row.
void ShowReadPage(State& st, Platform& p);
// Text row of the message entry (just above the incoming list).
int MessageEntryRow(const State& st);
// Frames one text row in a colour.
void FrameTextRow(State& st, Platform& p, int row, int colour);

// The MAIL page: other stations' traffic, oldest first.
void ShowMailPage(State& st, Platform& p);

// What follows every line added to the traffic log: the printer and the
// Morse word after a " %".
void TrafficFollowUps(State& st, Platform& p, std::string_view line);
// With Morse alerts on: the newest traffic line on the packet line, then
// "de " + its sender and text in Morse.
void AnnounceNewestTraffic(State& st, Platform& p);

// Prints a line on the printer (trailing blanks removed); failures go to the error trap.
void PrintMessageLine(State& st, Platform& p, std::string_view line);

}  // namespace kivo
