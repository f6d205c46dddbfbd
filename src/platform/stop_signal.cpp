#include "platform/stop_signal.h"

#include <csignal>

namespace kivo {
namespace {
volatile std::sig_atomic_t gStop = 0;
void OnStop(int) {
  gStop = 1;
}
}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  // A printer command or a peer that goes away must not kill the station.
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignalled() {
  return gStop != 0;
}

}  // namespace kivo
