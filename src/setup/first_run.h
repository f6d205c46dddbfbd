#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

inline constexpr const char* kFirstRunFile = "SYSTEM\\ANETEXT.SYS";

// Prints the first-run text with its "+" directives (clear, diagrams,
// colour bands, "Hit ENTER to continue..."); nothing for an empty text.
void ShowFirstRunText(SetupParts& st, Platform& p, const std::vector<std::string>& lines);
// The questions of a new station: call, TNC port, speed, band and model,
// clock and time zone, internet port. Fills the settings, the own record
// and the own status line; writes nothing to disk.
void StationSetup(SetupParts& st, Platform& p);
// Both, reading the first-run text from its file; a missing file is
// reported and waits for Enter.
void FirstTimeSetup(SetupParts& st, Platform& p);

// The conflict rule of the two ports: the same port, or ports that share an
// interrupt line (3 with 1, 4 with 2). tncPort 0 means no TNC.
bool PortsConflict(int telnetPort, int tncPort);

}  // namespace kivo
