#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The position steps for a payload that is no message: the early compressed
// "(" form, text before a "!", time-stamp insertion, the plain-position test
// and the grid-square branch. Leaves the record in st.handover.newPositText
// and sets positReady (tags "APR:", "Pos:", "Add:", "Kll:").
void DecodePosition(State& st, Platform& p, RcvPacket& pkt);

// Looks the key up, adds it when new (never for a kill, type "-") and hands
// the record over.
void FinishPosition(State& st, Platform& p, RcvPacket& pkt, std::string_view key, char type);

// Whether newText counts as a move (or a new comment) of the stored row;
// marks the alarm station and prints the change as the print flags ask.
bool PositChanged(State& st, Platform& p, std::string_view newText, int row);

}  // namespace kivo
