#include "core/error_trap.h"
#include "core/prompt.h"
#include "transmit/tnc.h"

namespace kivo {

// The HSP cable hands the TNC port's receive line to the GPS while DTR is
// low; RTS stays up either way.
void HspSwitch(TransmitParts& st, Platform& p, bool toGps) {
  TransmitState& tx = st.transmit;
  if (toGps) {
    const int code = p.serial.SetModemLines(kTncChannel, false, true);
    if (code != 0) ErrorTrap(st, p, code);
    tx.hspToGps = true;
    tx.hspSwitchTime = p.clock.Seconds();
    ShowCorner(st, p, "Toggling for NMEA...", 10);
    return;
  }
  const int code = p.serial.SetModemLines(kTncChannel, true, true);
  if (code != 0) ErrorTrap(st, p, code);
  tx.hspToGps = false;
  ShowCorner(st, p, "HSP returned to TNC...", 12);
  tx.hspSwitchTime = p.clock.Seconds();
  TncPause(st, p, 0.1);
  while (p.serial.Waiting(kTncChannel) > 0) {
    if (p.serial.Read(kTncChannel).empty()) break;
  }
}

}  // namespace kivo
