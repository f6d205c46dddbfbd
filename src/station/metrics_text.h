#pragma once

#include <string>

#include "platform/serial.h"
#include "station/state.h"

namespace kivo {

// The station's counters in the Prometheus text format, for operators who
// watch their station with the usual tools: lines read, decoded and dropped
// by reason, stations and messages held, and which ports are open.
std::string MetricsText(const State& st, const Serial& serial);

}  // namespace kivo
