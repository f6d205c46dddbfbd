#pragma once

#include <string>
#include <string_view>

#include "platform/web/console_queue.h"
#include "station/state.h"

namespace kivo {

// The row (the own station's 0 among them) whose call is the text in
// capitals, -1 when none holds it.
int StationRowOf(const Tables& t, std::string_view call);

// What the web map's popup shows of one station beyond its map feature: the
// header (source, destination and path) of its last packet, whether it was heard direct, its status
// text, the weather of its report, and whether telemetry or weather points are kept:
//   {"call":"W1BBB","header":"W1BBB>APRS,WIDE1-1","direct":true,"status":"...",
//    "record":"...","telemetry":false,"weather":true}
// 404 when no row holds the call.
ConsoleQueue::Reply DetailsAnswer(const State& st, std::string_view call);

}  // namespace kivo
