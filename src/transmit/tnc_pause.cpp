#include "core/error_trap.h"
#include "transmit/tnc.h"

namespace kivo {

double TncPauseSeconds(std::string_view tncBaud, double seconds) {
  // Short gaps follow the TNC's speed; long ones are plain waits.
  if (seconds < 0.1) {
    if (tncBaud == "2400") {
      seconds *= 4;
    } else if (tncBaud <= std::string_view("1200")) {
      seconds *= 8;
    } else {
      seconds *= 2;
    }
  }
  return seconds * 2;
}

void WriteTnc(TransmitParts& st, Platform& p, std::string_view text) {
  if (st.settings.tncPresent == 0) return;  // no TNC: nothing goes anywhere
  const int code = p.serial.Write(kTncChannel, text);
  if (code != 0) ErrorTrap(st, p, code);
}

double TncPause(TransmitParts& st, Platform& p, double seconds) {
  if (seconds == 0.05) WriteTnc(st, p, "\r");
  const double wait = TncPauseSeconds(st.settings.tncBaud, seconds);
  double start = p.clock.Seconds();
  for (;;) {
    const double now = p.clock.Seconds();
    if (now < start) start = now;  // midnight passed: wait on from here
    if (now > start + wait || p.host.ShouldStop()) break;
    p.host.Yield();
  }
  return wait;
}

void FlushTnc(TransmitParts& st, Platform& p) {
  if (st.settings.tncPresent == 0) return;
  // A recording echoes nothing, and its lines wait to be heard.
  if (p.serial.InputWaits(kTncChannel)) return;
  TncPause(st, p, 0.02);
  while (p.serial.Waiting(kTncChannel) > 0) {
    if (p.serial.Read(kTncChannel).empty()) break;
  }
}

}  // namespace kivo
