#pragma once

namespace kivo {

// SIGINT, SIGTERM and SIGHUP ask the station to stop as the run-time limit
// would, and want the quit's backup written first.
void InstallStopSignals();
bool StopSignalled();
bool StopWantsBackup();

}  // namespace kivo
