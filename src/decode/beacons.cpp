#include "decode/beacons.h"

#include <cmath>

#include "core/prompt.h"
#include "decode/outgoing.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"

namespace kivo {

void BeaconScheduler(DecodeParts& st, Platform& p) {
  TransmitState& tx = st.transmit;
  Tables& t = st.tables;
  Settings& s = st.settings;
  const double now = p.clock.Seconds();
  if (tx.schedulerTime > now) {
    // Past midnight every due time restarts from the new day at its step.
    tx.statusDue = s.statusInterval;
    tx.positDue = s.positInterval;
    for (int i = 1; i <= 10 && i < kMessageRows; ++i) t.outgoingDueTime[i] = t.outgoingInterval[i];
    for (int row = 1; row <= t.stationCount && row < st.tables.StationTimeRows(); ++row) {
      t.stationDueTime[row] = t.stationTxStep[row];
    }
  }
  tx.schedulerTime = now;
  if (s.xmtEnabled != 0 || s.telnetPresent != 0) {
    SendStatus(st, p);
    SendPosit(st, p);
    ObjectPass(st, p);
    SendMessages(st, p, "");
  }
  st.screen.lastCommand.clear();  // a forced transmission counts for one run only
}

std::string XmtRefusedText(int elapsed) {
  return " XMT aborted.  You are transmitting too rapidly.  (Wait" +
         transmit::PrintNum(8 - elapsed) + " secs)...";
}

void XmtCommand(DecodeParts& st, Platform& p) {
  const std::string k =
      PromptKey(st, p, "XMT WHICH:  All, Bulletin, LastACK, Messages, Posit, Status, Objects");
  TransmitState& tx = st.transmit;
  const double now = p.clock.Seconds();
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
    tx.oneShotCount = 30;
  } else if (k == "S") {
    SendStatus(st, p);
  } else if (k == "M" || k == "B") {
    SendMessages(st, p, k);
  } else if (k == "P") {
    SendPosit(st, p);
  } else if (k == "O") {
    ObjectPass(st, p);
  }
  tx.lastXmtTime = now;
}

}  // namespace kivo
