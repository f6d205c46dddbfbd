#pragma once

#include <string>
#include <vector>

#include "core/gate_state.h"
#include "platform/files.h"

namespace kivo {

// The gates' keys of SYSTEM/KIVO.INI ("name=value", any case; ";" and "#"
// start remarks):
//   digipeat=off|on|fillin|isdown   digipeat_max=2   digipeat_alias=CALL
//   igate_rf=off|on   igate_hops=2   aprs_server=HOST:PORT
// A key not named keeps its value (every one off by default); a bad value
// keeps it too and says why.
void ParseGateSettings(const std::vector<std::string>& lines, GateSettings& out, std::string& why);
// The file's lines with the gates' keys set to these values: a key already
// there is rewritten where it stands, a missing one added at the end; every
// other line is kept as it was.
std::vector<std::string> WithGateSettings(const std::vector<std::string>& lines,
                                          const GateSettings& g);

// "off", "on", "fillin", "isdown" (any case) as a mode; false for anything else.
bool ParseDigiMode(std::string_view text, DigiMode& out);
std::string DigiModeText(DigiMode mode);

void ReadGateSettings(Files& files, GateSettings& out, std::string& why);
// 0 or the failure code of the write.
int SaveGateSettings(Files& files, const GateSettings& g);

}  // namespace kivo
