#include "transmit/next_tx_time.h"
#include "transmit/own_reports.h"
#include "transmit/send_pkt.h"

namespace kivo {

void SendStatus(TransmitParts& st, Platform& p) {
  const double now = p.clock.Seconds();
  TransmitState& tx = st.transmit;
  if (!(tx.statusDue < now || st.screen.lastCommand == "X")) return;
  const Record80& own = st.tables.statusTable[0];
  if (st.settings.stationMode != -1 && own.Get(27, 7) != "Startup") {
    std::string payload(own.From(18));
    SendPkt(st, p, 2, payload);
  }
  // Also a pass forced by XMT moves the schedule on.
  NextTxTime(st, now, st.settings.statusInterval, 2.1f, 1, 1, tx.statusDue);
}

}  // namespace kivo
