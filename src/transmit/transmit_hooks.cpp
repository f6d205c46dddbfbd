#include "transmit/transmit_hooks.h"

#include "core/morse.h"
#include "transmit/periodic.h"
#include "transmit/tnc.h"

namespace kivo {

void InstallTransmitHooks(State& st) {
  st.hooks.periodicPass = [](State& s, Platform& p) { PeriodicPass(s, p); };
  st.hooks.sendMorse = [](State& s, Platform& p, std::string_view text) { SendCw(s, p, text); };
  st.setup.hooks.sendMorse = [](State& s, Platform& p, std::string_view text) {
    SendCw(s, p, text);
  };
}

}  // namespace kivo
