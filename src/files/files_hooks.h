#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Quit "Q" asks for the backup name with "BACKUP.BK" proposed; "X" saves
// straight to "BAKS\BACKUP.BK". Both also write the history and the log.
void QuitSave(State& st, Platform& p, char answer);

// Plugs backups, histories and logs into the engine: the start-up reload,
// the track history save of a full history, the quit save, the master's
// periodic backup and the log save of a full traffic log. Takes the
// latest-status page, the NMEA log state and the map cursor from their owners.
void InstallFilesHooks(State& st);

}  // namespace kivo
