#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Quit "Q" asks for the backup name with "BACKUP.BK" proposed; "X" saves
// straight to "BAKS\BACKUP.BK". Both also write the history and the log.
void QuitSave(State& st, Platform& p, char answer);

}  // namespace kivo
