#pragma once

#include <string_view>

#include "decode/decode_result.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Opens ARCHIVE.DB in the home as the station starts, with the retention of
// SYSTEM/KIVO.INI ("archive_days=0" turns it off).
void OpenStationArchive(State& st, Platform& p);
// Writes what is still queued and closes; the counts stay in st.archive.
void CloseStationArchive(State& st);
// Hands a line heard, as it was read, to the archive with what the decoder
// read in it.
void ArchiveHeard(State& st, Platform& p, std::string_view line, const DecodeResult& r);
// The archive's notices, where a port's news stands: row 1, bright white.
void ShowArchiveNews(State& st, Platform& p);

}  // namespace kivo
