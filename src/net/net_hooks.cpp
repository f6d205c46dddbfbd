#include "net/net_link.h"

#include "core/prompt.h"

namespace kivo {

void InstallNetHooks(State& st) {
  st.transmit.hooks.reconnectInternet = ReconnectInternet;
  st.setup.hooks.netMenu = NetMenu;
  st.decode.hooks.connectNotice = [](State& s, Platform& p, std::string_view line, int channel,
                                     char command) { CommTerminal(s, p, command, channel, line); };
  st.net.hooks.commTerminal = CommTerminal;
  st.net.hooks.netTalk = NetTalk;
  st.net.hooks.extendedKey = NetExtendedKey;

  // The command keys reach the link through the dispatcher's hooks.
  UiHooks& ui = st.ui.hooks;
  ui.netKey = [](State& s, Platform& p, std::string_view key) { NetExtendedKey(s, p, key); };
  ui.tncTerminal = [](State& s, Platform& p) { CommTerminal(s, p, ' ', 1, ""); };
  ui.internetTerminal = [](State& s, Platform& p) {
    LoadNetCredentials(s, p);
    CommTerminal(s, p, ' ', 2, "");
  };
  ui.internetHelpLine = [](State& s, Platform& p) {
    ShowBottomLine(
        s, p, " Use alt-S-NET-DIAL, LOGGON and CONNECT commands to store the strings you dial.",
        14);
  };
}

}  // namespace kivo
