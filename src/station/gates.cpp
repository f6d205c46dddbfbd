#include "station/gates.h"

#include "digi/digi_step.h"
#include "net/aprs_server.h"
#include "net/net_gate.h"
#include "net/to_radio.h"
#include "transmit/tnc.h"

namespace kivo {
namespace {

bool InternetUp(const State& st) {
  const NetLink l = st.transmit.netLink;
  return st.settings.telnetPresent != 0 &&
         (l == NetLink::kLoggedIn || l == NetLink::kVerified || l == NetLink::kUnverified);
}

}  // namespace

void GateHeardLine(State& st, Platform& p, std::string_view line, const DecodeResult& r, int port) {
  const Settings& s = st.settings;
  // With two ports the second one is a radio too.
  const bool fromInternet = port == kNetChannel && s.twoPort == 0;
  ServeHeard(st, p, line, !fromInternet, r);
  if (fromInternet) {
    InternetToRadio(st, p, line);
    return;
  }
  NoteHeardOnRadio(st, p, line);
  if (s.telnetPresent != 0 && s.netFeed != 0) NetGate(st, p, line);
  if (port == kTncChannel) DigipeatHeard(st, p, line, InternetUp(st));
}

}  // namespace kivo
