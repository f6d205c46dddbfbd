#pragma once

namespace kivo {

// SIGINT and SIGTERM ask the station to stop as the run-time limit would.
void InstallStopSignals();
bool StopSignalled();

}  // namespace kivo
