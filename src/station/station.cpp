#include "station/station.h"

#include "core/error_trap.h"
#include "gfx/screen.h"
#include "station/archive_hook.h"
#include "station/main_loop.h"
#include "station/prompt_service.h"

namespace kivo {

int RunStation(State& st, Platform& p, const std::vector<std::string>& stationArgs) {
  OpenStationArchive(st, p);  // start-up may hear lines already
  PortsWhilePrompting wait(st, p);
  const PromptWaitScope scope(st, wait);
  try {
    StartUp(st, p, stationArgs);
  } catch (const RestartLoop&) {
    // The error report during start-up: Enter goes on into the loop.
  }
  wait.Ready();
  MainLoop(st, p);
  CloseStationArchive(st);
  p.display.Present(p.screen);
  return st.loop.exitStatus;
}

}  // namespace kivo
