/*
 * Runs the station's recurring work: each PeriodicPass renews the stamps, then goes through
 * upkeep, the transmissions and the queued packet in a fixed order. BeaconScheduler comes before
 * SatelliteStep because its object pass finds the next object time that the mode corner counts
 * down to. Timers, counters and due times live in the shared state, so they carry over from pass
 * to pass. Most actions go through hooks that may be unset, in which case the step is skipped.
 */
#include <cmath>

#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

// The absolute difference keeps timers working when the clock falls back at midnight: since 86000
// and now 100 gives 85900, well past a 10 s limit.
double Elapsed(double now, double since) {
  return std::fabs(now - since);
}

void Run(TransmitHooks::Action& hook, State& st, Platform& p) {
  if (hook) hook(st, p);
}

// Each stretch of more than 10 s without data adds one to the count and starts a new stretch. From
// zero, the 21st stretch reconnects, so after at least 210 s.
void InternetWatchdog(State& st, Platform& p, double now) {
  TransmitState& tx = st.transmit;
  if (Elapsed(now, st.loop.lastDataTime) > 10) {
    st.loop.lastDataTime = now;
    ++tx.deadCount;
  }
  p.screen.PrintAt(2, 20, "Dead=" + transmit::PrintNum(tx.deadCount), 15);
  if (tx.deadCount > 20) {
    tx.deadCount = 0;
    Run(tx.hooks.reconnectInternet, st, p);
  }
}

void SharedBackup(State& st, Platform& p, double now) {
  const Settings& s = st.settings;
  TransmitState& tx = st.transmit;
  // The file name is appended directly to sharedBackupDir, so that setting must end with its own
  // separator.
  if (s.sharedBackupDir.empty() || !(Elapsed(now, tx.netBackupTime) > s.sharedBackupPeriod)) return;
  tx.netBackupTime = now;
  if (s.stationMode == 1 && tx.hooks.saveBackup) {
    tx.hooks.saveBackup(st, p, s.sharedBackupDir + "BACKUP.BK");
  }
}

// Column 1 of heard row 0 holds its hour plus 32, so "." (46) stands for hour 14; the current hour
// is characters 3-4 of the local stamp.
bool HourChanged(const State& st) {
  const int label = static_cast<unsigned char>(st.tables.stationHeard[0].At(1)) - 32;
  const int hour = static_cast<int>(Val(std::string_view(st.tables.localStamp).substr(2, 2)));
  return label != hour;
}

// The sound repeats on every pass while an alarm station is set, but alarmCentred lets the map
// jump there just once, so the operator can move away again.
void Alarm(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  if (st.tables.alarmStation < 0) return;
  AlertSound(st, p, 14);
  if (!tx.alarmCentred) {
    tx.alarmCentred = true;
    st.tables.currentStation = st.tables.alarmStation;
    Run(tx.hooks.goToStation, st, p);
  }
}

void AutoOrder(State& st, Platform& p, double now) {
  const Settings& s = st.settings;
  if (s.autoOrder == 0 || s.telnetPresent == 0) return;
  // Sorting waits for fewer than 200 waiting bytes and 20 minutes without a key. Resetting
  // lastKeyTime afterwards puts the next sort another 20 minutes off.
  if (p.serial.Waiting(kNetChannel) >= 200 || !(Elapsed(now, st.loop.lastKeyTime) > 1200)) return;
  SortByTime(st, p);
  Run(st.hooks.redrawMap, st, p);
  st.loop.lastKeyTime = now;
}

// The mode corner's "O" field counts down to ObjectsDue. With a satellite
// port it shows the next uplink step (as a clock time, like the objects'),
// otherwise the next object transmission that the object pass found.
void SatelliteStep(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  const Settings& s = st.settings;
  tx.objectsActive = -1;
  if (s.satPort != 0) tx.objectsDue = tx.orbitTime + static_cast<double>(s.satPeriod);
  if (tx.hooks.modeCorner) {
    tx.hooks.modeCorner(st, p);
  } else {
    // The mode corner sends the waiting query itself; without that hook it has to be sent here.
    SendPendingQuery(st, p);
  }
  if (tx.hooks.orbit) tx.hooks.orbit(st, p, 0);
  const double now = p.clock.Seconds();
  if (s.satPort != 0 && Elapsed(now, tx.orbitTime) > s.satPeriod) {
    tx.orbitTime = now;
    if (tx.hooks.orbit) tx.hooks.orbit(st, p, 1);
  }
}

// Zero means idle. From 1 the count goes 6, 11, 16, 21, 26, 31, so the packet leaves on the sixth
// pass.
void OneShot(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  if (tx.oneShotCount == 0) return;
  tx.oneShotCount += 5;
  if (tx.oneShotCount > 30) {
    SendPkt(st, p, 1, tx.oneShotPacket);
    tx.oneShotCount = 0;
  }
}

}  // namespace

// A packet queued while another waits replaces it and restarts the count.
void QueueOneShot(State& st, std::string_view packet) {
  st.transmit.oneShotPacket = std::string(packet);
  st.transmit.oneShotCount = 1;
}

void PeriodicPass(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  double now = p.clock.Seconds();
  st.loop.periodicDue = now + p.host.Random();
  // HourChanged reads the local stamp, so the stamps are renewed before it.
  MakeStamps(st, p.clock);
  // The host's random source needs no reseeding: headless it stays deterministic.
  if (st.settings.telnetPresent != 0) InternetWatchdog(st, p, now);
  if (Elapsed(now, st.loop.rxTime) > 9 && st.hooks.clearGpsRelayWait)
    st.hooks.clearGpsRelayWait(st);
  SharedBackup(st, p, now);
  if (HourChanged(st)) HourTick(st, p);
  Alarm(st, p);
  AutoOrder(st, p, now);
  BeaconScheduler(st, p);
  SatelliteStep(st, p);
  if (st.settings.alarmRadius != 0 && !st.screen.textScreen) Run(tx.hooks.drawAlarmCircle, st, p);
  tx.bandFactor = st.settings.hfBand != 0 ? 2 : 1;
  OneShot(st, p);
  if (st.tables.logSaveRequest) {
    // Cleared before the hook runs, so a request raised during the save is kept for the next pass.
    st.tables.logSaveRequest = false;
    Run(tx.hooks.saveTrafficLog, st, p);
  }
  now = p.clock.Seconds();
  if (Elapsed(now, st.settings.fadeSince) > 9999) st.settings.fadeGray = -1;
}

void BeaconScheduler(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  Tables& t = st.tables;
  Settings& s = st.settings;
  const double now = p.clock.Seconds();
  // A clock reading below the last one marks the new day. Due times left from yesterday would
  // otherwise lie hours ahead; a step of 120 now falls due at 120 s after midnight.
  if (tx.schedulerTime > now) {
    // Past midnight every due time restarts from the new day at its step.
    tx.statusDue = s.statusInterval;
    tx.positDue = s.positInterval;
    for (int i = 1; i <= 10 && i < kMessageRows; ++i) t.outgoingDueTime[i] = t.outgoingInterval[i];
    for (int row = 1; row <= t.stationCount && row < kStationTimeRows; ++row) {
      t.stationDueTime[row] = t.stationTxStep[row];
    }
  }
  tx.schedulerTime = now;
  if (s.xmtEnabled != 0 || s.telnetPresent != 0) {
    SendStatus(st, p);
    SendPosit(st, p);
    ObjectPass(st, p);
    if (tx.hooks.sendMessages) tx.hooks.sendMessages(st, p, "");
  }
  st.screen.lastCommand.clear();  // a forced transmission counts for one run only
  if (s.redraw != 0 && Elapsed(p.clock.Seconds(), tx.mapDrawTime) > s.redrawPeriod &&
      st.screen.currentPage == "MAP" && st.hooks.redrawMap) {
    st.hooks.redrawMap(st, p);
    tx.mapDrawTime = p.clock.Seconds();
  }
}

void HourTick(State& st, Platform& p) {
  ShiftHourSlots(st);
  TransmitState& tx = st.transmit;
  Tables& t = st.tables;
  const double now = p.clock.Seconds();
  if (tx.dfBeamTime != 0 && Elapsed(now, tx.dfBeamTime) > 7200) {
    t.stationRecord[0].Put(38, "Beam heading canceled after 2 hours");
    tx.dfBeamTime = 0;
  }
  // A silent hour overwrites the newest of two tick lines in a row instead
  // of filling the ring with ticks.
  auto isTick = [&](int row) {
    return row >= 0 && row < kMailRows && t.mailRing[row].At(6) == '*';
  };
  if (t.mailRingPos > 0) {
    // With ticks in rows 4 and 5 and the position at 5, row 5 is written again; if row 4 holds
    // mail, the position moves on to 6.
    if (!(isTick(t.mailRingPos) && isTick(t.mailRingPos - 1))) ++t.mailRingPos;
  } else {
    t.mailRingPos = 1;
  }
  if (t.mailRingPos > st.screen.textRows - 2 || t.mailRingPos >= kMailRows) t.mailRingPos = 1;
  // isTick recognises this line by the "*" in column 6, so the text before it must keep its
  // length.
  t.mailRing[t.mailRingPos].Set("TIME * TICK:" + p.clock.DateText() + " " + p.clock.TimeText());
}

}  // namespace kivo
