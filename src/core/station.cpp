#include "core/station.h"

#include "gfx/screen.h"

namespace kivo {

// TODO(start-up and main loop): replace this idle loop with the real one.
int RunStation(State& /*st*/, Platform& p, const std::vector<std::string>& /*stationArgs*/) {
  while (!p.host.ShouldStop()) {
    p.host.Yield();
  }
  p.display.Present(p.screen);
  return 0;
}

}  // namespace kivo
