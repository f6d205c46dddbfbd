#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/serial_backend.h"

namespace kivo {

// Plays a capture of monitor lines as if a TNC heard them, linesPerSecond
// lines per second of the clock from the station's Begin, each ended by CR;
// lines the station has no room for yet wait for it; appends what the station
// writes to the transmit log (when named), with CR line ends made CR LF.
// 0 and the back end, or 53/57 and a reason.
int OpenReplayPort(const std::string& inputPath, double linesPerSecond,
                   const std::string& txLogPath, const Clock& clock,
                   std::unique_ptr<SerialBackend>& out, std::string& whyNot);

}  // namespace kivo
