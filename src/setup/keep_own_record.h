#pragma once

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// The quit's save keeps the own station record (position, symbol, comment,
// as I M P and the PHG entry leave it) in the configuration file's first
// line, so the next start puts the station where it was. Every other line of
// the file stays as the last SAVE wrote it; a station that never saved its
// set-up has no file to keep it in. 0, or the write's failure code.
int KeepOwnRecord(SetupParts& st, Platform& p);

}  // namespace kivo
