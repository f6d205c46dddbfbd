#include "platform/stop_signal.h"

#include <csignal>

namespace kivo {
namespace {
volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gBackup = 0;
// Being interrupted, killed or losing the terminal ends the run as the
// operator's X would: a Ctrl-C must not throw the run away.
void OnEnd(int) {
  gBackup = 1;
  gStop = 1;
}
}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, OnEnd);
  std::signal(SIGTERM, OnEnd);
  std::signal(SIGHUP, OnEnd);
  // A printer command or a peer that goes away must not kill the station.
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignalled() {
  return gStop != 0;
}

bool StopWantsBackup() {
  return gBackup != 0;
}

}  // namespace kivo
