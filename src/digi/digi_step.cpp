#include "digi/digi_step.h"

#include "core/gate_log.h"
#include "core/heard_line.h"
#include "digi/digipeat.h"
#include "transmit/send_pkt.h"
#include "transmit/tnc.h"

namespace kivo {

void DigipeatHeard(MapParts& st, Platform& p, std::string_view line, bool internetUp) {
  GateState& g = st.gate;
  const Settings& s = st.settings;
  if (g.settings.digipeat == DigiMode::kOff || !p.serial.TakesFrames(kTncChannel)) return;
  std::string text;
  for (char c : line) {
    if (c != '\r' && c != '\n') text += c;
  }
  const double now = p.clock.Elapsed();
  const std::string own = OwnCall(st);
  const std::string key = PacketKey(text);
  DigiInput in;
  in.ownCall = own;
  in.alias = g.settings.digipeatAlias;
  in.mode = g.settings.digipeat;
  in.maxN = g.settings.digipeatMax;
  in.internetUp = internetUp;
  in.canTransmit = s.tncPresent != 0 && s.xmtEnabled != 0 && s.serverMode == 0;
  in.now = now;
  in.sameSentAt = LastSent(g.digipeated, key);
  const GateDecision d = DecideDigipeat(text, in);
  if (!d.candidate) return;
  if (d.pass) {
    if (const int rc = p.serial.SendFrame(kTncChannel, d.line); rc != 0) {
      LogGateDecision(st, p, GateReason::kNotDigiNoTx, SplitHeard(text).header,
                      "not digipeated: the TNC took no frame (" + std::to_string(rc) + ")", true);
      return;
    }
    Remember(g.digipeated, key, now);
  }
  LogGateDecision(st, p, d.why, SplitHeard(text).header, d.reason, d.show);
}

}  // namespace kivo
