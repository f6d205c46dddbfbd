#pragma once

#include <string_view>

#include "platform/platform.h"
#include "platform/web/console_queue.h"
#include "station/state.h"

namespace kivo {

// The web console's orders, carried out where the loop takes keys (never in
// the middle of a prompt), each answered at once:
//   "message\nTO\nTEXT"  queues a message as the messages page's entry does
//   "hook\nCALL"         hooks the station on the station's screen
void CarryOutConsoleOrders(State& st, Platform& p);

// One order and its answer (JSON).
ConsoleQueue::Reply CarryOutOrder(State& st, Platform& p, std::string_view order);

}  // namespace kivo
