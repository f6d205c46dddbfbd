#pragma once

#include "files/files_parts.h"
#include "platform/platform.h"

namespace kivo {

// Writes TrackHistory rows 1..TrackCount to "HSTS\TK" + LocalStamp + ".HST"
// when logging is on (or a backup save forces it) and empties the history.
// A write that fails keeps the rows in memory.
void SaveTrackHistory(FilesParts& st, Platform& p);

// Writes TrafficLog rows 1..TrafficCount to "LOGS\BL" + LocalStamp + ".LOG"
// when logging is on (or forced); the row before the last then becomes empty,
// marking where the save ended. The log itself stays.
void SaveTrafficLog(FilesParts& st, Platform& p);

}  // namespace kivo
