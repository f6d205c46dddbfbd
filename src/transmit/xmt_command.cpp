/*
 * Sends reports on the operator's request, at a limited rate, and sends a waiting query.
 * XmtCommand sets lastCommand to "X", which SendPosit and SendStatus take as leave to ignore their
 * due times.
 */
#include <cmath>

#include "core/prompt.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"

namespace kivo {

std::string XmtRefusedText(int elapsed) {
  return " XMT aborted.  You are transmitting too rapidly.  (Wait" +
         transmit::PrintNum(8 - elapsed) + " secs)...";
}

void XmtCommand(State& st, Platform& p) {
  const std::string k =
      PromptKey(st, p, "XMT WHICH:  All, Bulletin, LastACK, Messages, Posit, Status, Objects");
  TransmitState& tx = st.transmit;
  const double now = p.clock.Seconds();
  // Truncation means 8.9 s still counts as 8 and is refused.
  const int elapsed = static_cast<int>(std::fabs(now - tx.lastXmtTime));
  if (elapsed <= 8) {
    ShowBottomLine(st, p, XmtRefusedText(elapsed), 14);
    return;
  }
  // Every routine run now sends whatever its due time says.
  st.screen.lastCommand = "X";
  if (k == "A") {
    if (st.settings.gridFromDest != -1) BeaconScheduler(st, p);
  } else if (k == "L") {
    // The one-shot packet goes once its count passes 30, so a later pass sends it.
    tx.oneShotCount = 30;
  } else if (k == "S") {
    SendStatus(st, p);
  } else if (k == "M" || k == "B") {
    if (tx.hooks.sendMessages) tx.hooks.sendMessages(st, p, k);
  } else if (k == "P") {
    SendPosit(st, p);
  } else if (k == "O") {
    ObjectPass(st, p);
  }
  tx.lastXmtTime = now;
}

void SendPendingQuery(State& st, Platform& p) {
  if (st.transmit.queryPending <= 0) return;
  // SendPkt trims its payload in place, so the stored query text loses trailing blanks too.
  SendPkt(st, p, 1, st.settings.queryText);
  st.transmit.queryPending = 0;
}

}  // namespace kivo
