#include <cmath>

#include "core/prompt.h"
#include "transmit/next_tx_time.h"
#include "transmit/own_reports.h"
#include "transmit/send_pkt.h"

namespace kivo {

std::string ObjectText(const Record80& row) {
  return std::string(row.Get(rec::kCall)) + (row.At(11) == '+' ? "*" : "_") +
         std::string(row.From(12));
}

void SendObject(TransmitParts& st, Platform& p, int row) {
  if (row < 1 || row >= st.tables.StationTimeRows()) return;
  TransmitState& tx = st.transmit;
  if (st.settings.uplinksEnabled == 0) return;
  tx.objectsActive = -1;

  double now = p.clock.Seconds();
  Tables& t = st.tables;
  const double left = static_cast<double>(t.stationDueTime[row]) - now;
  if (left > 0 && left < tx.objectsDue - now) tx.objectsDue = now + left;
  const bool forced = st.screen.lastCommand == "X";
  if (!(static_cast<double>(t.stationDueTime[row]) < now || forced)) return;

  // The overlay state is the drawing's business: a hidden overlay draws nothing.
  if (st.screen.currentPage == "MAP" &&
      st.transmit.sentRows.size() < static_cast<std::size_t>(st.tables.StationRows()))
    st.transmit.sentRows.push_back(row);
  // Consecutive objects must not collide on the channel.
  PauseSeconds(st, p, st.settings.hfBand != 0 ? 0.8 : 0.4);
  std::string payload = ObjectText(t.stationRecord[row]);
  SendPkt(st, p, 1, payload);

  if (!forced) {
    now = p.clock.Seconds();
    float interval = t.stationTxStep[row];
    double due = 0;
    NextTxTime(st, now, interval, 1.7f, 1, 1, due);
    t.stationDueTime[row] = static_cast<float>(due);
    t.stationTxStep[row] = static_cast<int16_t>(std::lround(interval));
    tx.objectsDue = due;
  }
}

void ObjectPass(TransmitParts& st, Platform& p) {
  TransmitState& tx = st.transmit;
  tx.objectsDue = p.clock.Seconds() + 600;
  tx.objectsActive = 0;
  const int count = st.tables.stationCount;
  for (int row = 1; row <= count && row < st.tables.StationTimeRows(); ++row) {
    const char state = st.tables.stationRecord[row].At(11);
    if (state == '+' || state == '_') SendObject(st, p, row);
  }
}

}  // namespace kivo
