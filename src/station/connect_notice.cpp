/*
 * Hands a waiting connect notice to the communications terminal, once for each notice.
 */
#include "station/connect_notice.h"

#include <string>
#include <utility>

#include "net/net_link.h"

namespace kivo {

void ServeConnectNotice(State& st, Platform& p) {
  if (st.decode.connectNotice.empty()) return;
  // Cleared before the terminal opens, so a call made while it runs does not open it again.
  const std::string line = std::exchange(st.decode.connectNotice, {});
  CommTerminal(st, p, 'T', 1, line);
}

}  // namespace kivo
