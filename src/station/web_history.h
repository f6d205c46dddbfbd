#pragma once

#include "platform/clock.h"
#include "platform/web/console_queue.h"
#include "station/state.h"

namespace kivo {

// The answer to /stations/CALL/history.json: the station's archived lines
// from since (UTC, as --since takes it, or seconds since 1970; default the
// last 24 hours) to until, oldest first, at most kHistoryJsonLines of them:
//   {"call":"N1XYZ-9","since":"...Z","until":"...Z","truncated":false,
//    "lines":[{"time":"...Z","port":1,"raw":"...","kind":"=","lat":42.5,"lon":-71.17,
//              "course":90,"speed":45,"symbol":"/>"}, ...]}
// Positions are north and east positive; fields a line lacks are left out.
ConsoleAnswer HistoryAnswer(const State& st, const Clock& clock, const HistoryAsk& ask);

inline constexpr std::size_t kHistoryJsonLines = 20000;

}  // namespace kivo
