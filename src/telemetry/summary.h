#pragma once

#include <string>
#include <vector>

#include "telemetry/history.h"

namespace kivo {

// A scaled value in at most six significant digits: "13.2", "-40", "0.075".
std::string ValueText(float v);

// "Battery 13.2 V": a channel's name, scaled value and unit; empty when the
// report did not carry the channel.
std::string AnalogText(const TelemetryNames& names, int channel, const TelemetryReport& r);

// "Door=on (Open)": a bit's name, whether it is on by the station's sense,
// and its label.
std::string BitText(const TelemetryNames& names, int bit, const TelemetryReport& r);

// One line a station with telemetry, for the state dump: call, time of the
// last report, title, every channel it sent, the bits; e.g.
// "W1DIG     01-01 12:20 #007 Digi power: Battery 13.2 V, Temp 21 C; bits 10000000"
std::vector<std::string> TelemetryDumpLines(const TelemetryState& t);

// One line a station with any history: "W1DIG     telemetry 12 weather 0".
std::vector<std::string> HistoryDumpLines(const TelemetryState& t);

}  // namespace kivo
