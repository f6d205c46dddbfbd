#pragma once

#include "files/files_parts.h"
#include "platform/platform.h"

namespace kivo {

// Quit "Q" asks for the backup name with "BACKUP.BK" proposed; "X" saves
// straight to "BAKS\BACKUP.BK". Both also write the history and the log,
// and keep the own record in the configuration file (a failure there lands
// in the loop's exit status and end message).
// 0, or the code of a backup that could not be written (already shown).
int QuitSave(FilesParts& st, Platform& p, char answer);

}  // namespace kivo
