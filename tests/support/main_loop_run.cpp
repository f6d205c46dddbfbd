/*
 * Drives the station's main loop pass by pass until a condition holds, and looks up table rows by
 * call sign.
 */
#include "support/main_loop_run.h"

#include "core/error_trap.h"
#include "core/station_table.h"
#include "station/main_loop.h"

namespace kivo::test {

bool RunPassesUntil(State& st, Platform& p, const Clock& clock, const std::function<bool()>& done,
                    double maxSeconds) {
  const double end = clock.Elapsed() + maxSeconds;
  while (!done() && clock.Elapsed() < end && !st.loop.quitRequested) {
    // The exception ends only this pass; the next turn is the restart.
    try {
      MainLoopPass(st, p);
    } catch (const RestartLoop&) {
    }
  }
  return done();
}

int StationRow(const State& st, const std::string& call) {
  // Padded or cut to nine characters: "N0CALL" gains three blanks.
  const std::string key = (call + "         ").substr(0, 9);
  for (int r = 0; r < st.tables.StationCapacity(); ++r) {
    if (st.tables.stationRecord[r].Get(rec::kCall) == key) return r;
  }
  return -1;
}

}  // namespace kivo::test
