#pragma once

#include <string>

#include "station/state.h"

namespace kivo {

// The messages page for the web console: the own lines with their state
// ("waiting", "acked", "gave up"), number and sends; the lines received for
// this station with their number and the copies heard again; and the ALL
// page's rows, oldest first.
std::string MessagesJson(const State& st);

}  // namespace kivo
