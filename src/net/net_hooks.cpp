#include "net/net_link.h"

namespace kivo {

void InstallNetHooks(State& st) {
  st.hooks.startTelnet = [](State& s, Platform& p, std::string_view notice) {
    LoadNetCredentials(s, p);
    CommTerminal(s, p, ' ', 2, notice);
  };
  st.hooks.netLineRead = [](State& s, Platform& p, std::string_view line,
                            std::string_view pending) { NetLineRead(s, p, line, pending); };
}

}  // namespace kivo
