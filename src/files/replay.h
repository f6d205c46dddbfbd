#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files_parts.h"
#include "platform/platform.h"

namespace kivo {

// FILE menu R: the help text and the file list, the name prompt (.HST
// assumed; .BK replays a backup's station lines, .DOS a raw NMEA capture),
// then the replay of that file.
void ChooseReplayFile(FilesParts& st, Platform& p);

// Replays the lines of a file already read, as ChooseReplayFile does after
// its prompt (state.files.replayMode says what kind of file they are).
void ReplayFile(FilesParts& st, Platform& p, const std::vector<std::string>& lines);

// OPERATIONS R: replays TrackHistory rows 1..TrackCount from memory.
void ReplayMemory(FilesParts& st, Platform& p);

// A raw NMEA position sentence as a station record for the replay, e.g.
// "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
// empty for any other line or a bad checksum.
std::string NmeaRecord(std::string_view sentence);

}  // namespace kivo
