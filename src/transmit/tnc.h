#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "transmit/transmit_parts.h"

namespace kivo {

inline constexpr int kTncChannel = 1;
inline constexpr int kNetChannel = 2;

// Opens the TNC and internet channels and brings the TNC up (start-up, once).
// Right after first-time setup the default-map notice is shown; otherwise
// the caller redraws the status line.
void PortSetup(TransmitParts& st, Platform& p, bool afterFirstSetup = false);
// The TNC's fixed command sequence; full also sends the model's
// initialisation file from SYSTEM.
void InitTnc(TransmitParts& st, Platform& p, bool full);
// Waits for a command to settle at the TNC's speed; 0.05 first ends the
// command line with a carriage return. Returns the seconds actually waited.
double TncPause(TransmitParts& st, Platform& p, double seconds);
// Discards whatever the TNC has sent and nobody read.
void FlushTnc(TransmitParts& st, Platform& p);
// Gives a shared GPS/TNC line to the GPS (toGps) or back to the TNC.
void HspSwitch(TransmitParts& st, Platform& p, bool toGps);

// Writes text to the TNC as it is; a write failure goes to the error trap.
void WriteTnc(TransmitParts& st, Platform& p, std::string_view text);

// The pure parts, for the dialogue above and its tests.
// Seconds TncPause waits for an argument at a baud text.
double TncPauseSeconds(std::string_view tncBaud, double seconds);
// "UN " + the destination the settings ask for.
std::string BuildUnprotoCmd(const TransmitParts& st);
// The initialisation file of a TNC family.
std::string InitFileName(int tncType);
// The commands after MYCALL: band and dual-port commands, then the alias.
std::vector<std::string> BandCommands(const Settings& s);
// Modem-control register address of a port (the PC's base + 4); 0 unknown.
int UartMcrFor(std::string_view portName);

}  // namespace kivo
