#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "decode/report.h"
#include "platform/platform.h"

namespace kivo {

// Sets statusIndex to the first StatusTable row 0..statusCount whose key is key, else -1.
int FindStatus(DecodeParts& st, std::string_view key);

// Keeps the latest non-position payload of the sender (h.senderKey) in the StatusTable and
// logs new status texts to the TrafficLog (tags "BCN:", "STA:", "New:"). True
// when it counted an ID beacon, which the status row's box shows.
bool StoreStatus(DecodeParts& st, Platform& p, const StatusFound& found);
void ShowIdBeacon(DecodeParts& st, Platform& p);

// The own status line just entered goes through the status store as if it
// had been heard (logged when new, its list line refreshed with " Bcn"), and
// what the store made of it becomes the own status line (row 0).
void StoreOwnStatus(DecodeParts& st, Platform& p, std::string_view line);
// The INPUT menu's status entry for the own status line.
void StatusEntry(DecodeParts& st, Platform& p);

}  // namespace kivo
