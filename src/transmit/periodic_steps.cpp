#include <cmath>

#include "core/station_table.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"

namespace kivo {

void QueueOneShot(TransmitParts& st, std::string_view packet) {
  st.transmit.oneShotPacket = std::string(packet);
  st.transmit.oneShotCount = 1;
}

void OneShotStep(TransmitParts& st, Platform& p) {
  TransmitState& tx = st.transmit;
  if (tx.oneShotCount == 0) return;
  tx.oneShotCount += 5;
  if (tx.oneShotCount > 30) {
    SendPkt(st, p, 1, tx.oneShotPacket);
    tx.oneShotCount = 0;
  }
}

void HourTick(TransmitParts& st, Platform& p) {
  ShiftHourSlots(st);
  TransmitState& tx = st.transmit;
  Tables& t = st.tables;
  const double now = p.clock.Seconds();
  if (tx.dfBeamTime != 0 && std::fabs(now - tx.dfBeamTime) > 7200) {
    t.stationRecord[0].Put(38, "Beam heading canceled after 2 hours");
    tx.dfBeamTime = 0;
  }
  // A silent hour overwrites the newest of two tick lines in a row instead
  // of filling the ring with ticks.
  auto isTick = [&](int row) {
    return row >= 0 && row < kMailRows && t.mailRing[row].At(6) == '*';
  };
  if (t.mailRingPos > 0) {
    if (!(isTick(t.mailRingPos) && isTick(t.mailRingPos - 1))) ++t.mailRingPos;
  } else {
    t.mailRingPos = 1;
  }
  if (t.mailRingPos > st.screen.textRows - 2 || t.mailRingPos >= kMailRows) t.mailRingPos = 1;
  t.mailRing[t.mailRingPos].Set("TIME * TICK:" + p.clock.DateText() + " " + p.clock.TimeText());
}

}  // namespace kivo
