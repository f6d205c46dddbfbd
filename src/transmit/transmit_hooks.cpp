/*
 * Points the state's Morse hook at SendCw, so callers reach it through State.
 */
#include "transmit/transmit_hooks.h"

#include "core/morse.h"
#include "setup/status_rows.h"
#include "transmit/tnc.h"

namespace kivo {

void InstallTransmitHooks(State& st) {
  st.hooks.sendMorse = [](State& s, Platform& p, std::string_view text) { SendCw(s, p, text); };
}

}  // namespace kivo
