#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The operator's new outgoing line ("S" on the messages page; reply is the
// F2 key, which defaults to the sender of the newest incoming line).
void EnterMessage(State& st, Platform& p, bool reply = false);

// One message pass: "M" messages only, "B" bulletins and announcements only,
// anything else both. Each addressee has only its oldest open line on the air.
void SendMessages(State& st, Platform& p, std::string_view selector);

// Removes the first acknowledged line, or asks which line to erase ("E").
void EraseOutgoing(State& st, Platform& p);
// Removes the first acknowledged line without asking; true when one went.
bool RemoveAckedLine(State& st, Platform& p);
// Removes the oldest incoming line ("K" on the messages page).
void KillIncoming(State& st, Platform& p);

}  // namespace kivo
