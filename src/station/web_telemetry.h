#pragma once

#include <string_view>

#include "platform/clock.h"
#include "platform/web/console_queue.h"
#include "station/state.h"

namespace kivo {

// The web console's questions about one station, as "CALL/FILE[?hours=N]":
//   telemetry.png, weather.png  the graph pages drawn as in the window
//   telemetry.json              names, units, scales, the latest report and
//                               the points of the span, scaled
// The span is 1, 6, 24 or 48 hours (default 24); times are the station's
// local time with its zone. 404 for a station with no history, 400 for a
// question of another form.
ConsoleQueue::Reply StationAnswer(const State& st, const Clock& clock, std::string_view question);

}  // namespace kivo
