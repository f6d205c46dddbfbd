#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// The operator's new outgoing line ("S" on the messages page; reply is the
// F2 key, which defaults to the sender of the newest incoming line).
void EnterMessage(DecodeParts& st, Platform& p, bool reply = false);

// Takes an acknowledged line away when the messages page is full; false
// when there is still no room for one more outgoing line.
bool MakeRoomForOutgoing(DecodeParts& st, Platform& p);
// Stores a new line n (already counted) with its number, sends it at once
// when its addressee has nothing else on the air, and logs it.
void StoreOutgoing(DecodeParts& st, Platform& p, int n, std::string_view prefix,
                   std::string_view addressee, std::string text);

// One message pass: "M" messages only, "B" bulletins and announcements only,
// anything else both. Each addressee has only its oldest open line on the air.
void SendMessages(DecodeParts& st, Platform& p, std::string_view selector);

// Removes the first acknowledged line, or asks which line to erase ("E").
void EraseOutgoing(DecodeParts& st, Platform& p);
// Removes the first acknowledged line without asking; true when one went.
bool RemoveAckedLine(DecodeParts& st, Platform& p);
// Removes the oldest incoming line ("K" on the messages page).
void KillIncoming(DecodeParts& st, Platform& p);

}  // namespace kivo
