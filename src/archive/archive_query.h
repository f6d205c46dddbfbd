#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_line.h"
#include "files/export.h"

namespace kivo {

// Enough for a busy station's month; a reader never holds more.
inline constexpr std::size_t kArchiveReadLimit = 1000000;

// A station's archived lines from since to until (UTC seconds, inclusive),
// oldest first, read through a connection of the caller's own (the writer
// goes on meanwhile). The call is matched as written, case-insensitively.
ArchiveStatus ReadArchive(const std::string& hostPath, const std::string& call, int64_t since,
                          int64_t until, std::vector<ArchiveLine>& out, std::string& why,
                          std::size_t limit = kArchiveReadLimit);

// The positions of those lines as the track the exports write.
TrackSet ArchivedTrack(const std::string& call, const std::vector<ArchiveLine>& lines);

}  // namespace kivo
