#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/serial_backend.h"
#include "platform/sim/sim_scenario.h"

namespace kivo {

inline constexpr const char* kDemoScenarioName = "SYSTEM\\DEMO.SIM";

// SIM, the built-in demo TNC of a station with nothing attached: a text-mode
// TNC (Ctrl-C gives command mode and "cmd:", MYCALL, UNPROTO, CONV and the
// rest are taken; converse-mode lines are "sent" and come back digipeated)
// that hears the scenario read from the home (SYSTEM\DEMO.SIM unless named).
// The scenario follows the clock's Elapsed time, so a headless run is the
// same every time. Without the default scenario it hears nothing. 0 and the
// back end, or a failure code and a reason (a named scenario missing, a bad line).
int OpenSimTnc(Files& files, const Clock& clock, std::string_view scenarioName,
               std::unique_ptr<SerialBackend>& out, std::string& whyNot);

// The same on a scenario already read (tests).
std::unique_ptr<SerialBackend> MakeSimTnc(const Clock& clock, sim::Scenario scenario);

}  // namespace kivo
