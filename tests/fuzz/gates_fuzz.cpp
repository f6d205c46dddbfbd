// The gates' and the digipeater's decisions, the client port's login and the
// start settings' keys on any bytes. The first byte chooses the modes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/heard_line.h"
#include "digi/digipeat.h"
#include "net/aprs_server.h"
#include "net/gate_settings.h"
#include "net/net_gate.h"
#include "net/rf_gate.h"
#include "platform/kiss/ax25.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t modes = size > 0 ? data[0] : 0;
  const std::string line(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                         size > 0 ? size - 1 : 0);

  DigiInput digi;
  digi.ownCall = "K3DIG";
  digi.alias = (modes & 1) ? "HILL" : "";
  digi.mode = static_cast<DigiMode>((modes >> 1) & 3);
  digi.maxN = 1 + ((modes >> 3) & 3);
  digi.internetUp = (modes & 32) != 0;
  digi.canTransmit = true;
  const GateDecision d = DecideDigipeat(line, digi);
  if (d.pass != (d.candidate && !d.line.empty())) __builtin_trap();
  if (d.pass) {
    // What is repeated carries the own call, used, and a path a frame holds.
    if (d.line.find("K3DIG") == std::string::npos || d.reason != "digipeated") __builtin_trap();
    kiss::Ax25Frame f;
    kiss::Ax25Frame heard;
    if (kiss::FrameOfMonitorLine(line, heard) && !kiss::FrameOfMonitorLine(d.line, f)) {
      __builtin_trap();
    }
  }

  HeardCall local;
  local.call = MessageAddressee(SplitHeard(line).payload);
  local.rfAt = 0;
  local.rfHops = modes & 3;
  RfGateInput rf;
  rf.ownCall = "K1NET";
  rf.verified = true;
  rf.canTransmit = (modes & 64) != 0;
  rf.now = 10;
  rf.addressee = &local;
  const GateDecision r = DecideToRf(line, rf);
  if (r.pass && r.line.rfind("}", 0) != 0) __builtin_trap();
  const GateDecision n = DecideToNet(line, "K1NET", true, -1, 10);
  if (n.pass && n.line.find(",qAR,K1NET:") == std::string::npos) __builtin_trap();
  (void)HopsOf(SplitHeard(line).path);
  (void)PacketKey(line);

  const ClientLogin login = ParseClientLogin(line);
  (void)LoginVerified(login);
  (void)ServedLine(line, (modes & 128) != 0, "K1NET");
  (void)AprsPassCode(line);

  std::vector<std::string> lines;
  std::string part;
  for (char c : line) {
    if (c == '\n') {
      lines.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  lines.push_back(part);
  GateSettings g;
  std::string why;
  ParseGateSettings(lines, g, why);
  // What is written back reads back the same.
  GateSettings back;
  ParseGateSettings(WithGateSettings(lines, g), back, why);
  if (DigiModeText(back.digipeat) != DigiModeText(g.digipeat) ||
      back.digipeatMax != g.digipeatMax || back.igateToRf != g.igateToRf ||
      back.igateHops != g.igateHops || back.aprsServer != g.aprsServer ||
      back.digipeatAlias != g.digipeatAlias) {
    __builtin_trap();
  }
  return 0;
}

}  // namespace kivo
