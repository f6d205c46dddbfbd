#include "station/periodic_pass.h"

#include <cmath>
#include <string>

#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/act_on_decoded.h"
#include "decode/beacons.h"
#include "decode/do_rcv_pkt.h"
#include "files/backup.h"
#include "files/history.h"
#include "gfx/screen.h"
#include "maps/navigation.h"
#include "maps/plot.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "satellite/orbit.h"
#include "setup/status_rows.h"
#include "symbols/alarm_circle.h"
#include "symbols/cursor.h"
#include "transmit/num_text.h"
#include "transmit/periodic.h"
#include "transmit/tnc.h"
#include "ui/stored_position.h"

namespace kivo {

namespace {

double Elapsed(double now, double since) {
  return std::fabs(now - since);
}

void InternetWatchdog(State& st, Platform& p, double now) {
  TransmitState& tx = st.transmit;
  if (Elapsed(now, st.loop.lastDataTime) > 10) {
    st.loop.lastDataTime = now;
    ++tx.deadCount;
  }
  p.screen.PrintAt(2, 20, "Dead=" + transmit::PrintNum(tx.deadCount), 15);
  if (tx.deadCount > 20) {
    tx.deadCount = 0;
    ReconnectInternet(st, p);
  }
}

void SharedBackup(State& st, Platform& p, double now) {
  const Settings& s = st.settings;
  TransmitState& tx = st.transmit;
  if (s.sharedBackupDir.empty() || !(Elapsed(now, tx.netBackupTime) > s.sharedBackupPeriod)) return;
  tx.netBackupTime = now;
  if (s.stationMode == 1) SaveBackupAs(st, p, s.sharedBackupDir + "BACKUP.BK");
}

bool HourChanged(const State& st) {
  const int label = static_cast<unsigned char>(st.tables.stationHeard[0].At(1)) - 32;
  const int hour = static_cast<int>(Val(std::string_view(st.tables.localStamp).substr(2, 2)));
  return label != hour;
}

// The alarm sounds on every pass; the view moves to the station once.
void Alarm(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  if (st.tables.alarmStation < 0) return;
  AlertSound(st, p, 14);
  if (!tx.alarmCentred) {
    tx.alarmCentred = true;
    st.tables.currentStation = st.tables.alarmStation;
    GoToStation(st, p);
  }
}

void AutoOrder(State& st, Platform& p, double now) {
  const Settings& s = st.settings;
  if (s.autoOrder == 0 || s.telnetPresent == 0) return;
  if (p.serial.Waiting(kNetChannel) >= 200 || !(Elapsed(now, st.loop.lastKeyTime) > 1200)) return;
  SortByTime(st, p);
  RedrawMap(st, p);
  st.loop.lastKeyTime = now;
}

void RedrawWhenDue(State& st, Platform& p) {
  const Settings& s = st.settings;
  if (s.redraw != 0 && Elapsed(p.clock.Seconds(), st.transmit.mapDrawTime) > s.redrawPeriod &&
      st.screen.currentPage == "MAP") {
    RedrawMap(st, p);
    st.transmit.mapDrawTime = p.clock.Seconds();
  }
}

// The display step's line goes through the decoder exactly like a received
// line, and a decoded position is stored (drawn, listed) at once.
void ShowSatellite(State& st, Platform& p) {
  std::string line;
  Orbit(st, p, 0, line);
  if (line.empty()) return;
  const DecodeResult r = DoRcvPkt(st, p, line);
  ShowNewStatusLine(st, p);
  if (r.positReady) StorePosition(st, p, r.positText);
  ActOnDecoded(st, p, r);
}

// The mode corner's "O" field counts down to ObjectsDue. With a satellite
// port it shows the next uplink step (as a clock time, like the objects'),
// otherwise the next object transmission that the object pass found.
void SatelliteStep(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  const Settings& s = st.settings;
  tx.objectsActive = -1;
  if (s.satPort != 0) tx.objectsDue = tx.orbitTime + static_cast<double>(s.satPeriod);
  ModeCorner(st, p);
  ShowSatellite(st, p);
  const double now = p.clock.Seconds();
  if (s.satPort != 0 && Elapsed(now, tx.orbitTime) > s.satPeriod) {
    tx.orbitTime = now;
    std::string sent;
    Orbit(st, p, 1, sent);
  }
}

}  // namespace

void PeriodicPass(State& st, Platform& p) {
  TransmitState& tx = st.transmit;
  double now = p.clock.Seconds();
  st.loop.periodicDue = now + p.host.Random();
  MakeStamps(st, p.clock);
  // The host's random source needs no reseeding: headless it stays deterministic.
  if (st.settings.telnetPresent != 0) InternetWatchdog(st, p, now);
  // A GGA or GLL fix that found no VTG in time stops waiting for it.
  if (Elapsed(now, st.loop.rxTime) > 9) st.loop.gpsPairOpen = false;
  SharedBackup(st, p, now);
  if (HourChanged(st)) HourTick(st, p);
  Alarm(st, p);
  AutoOrder(st, p, now);
  BeaconScheduler(st, p);
  RedrawWhenDue(st, p);
  SatelliteStep(st, p);
  DrawAlarmCircle(st, p);
  tx.bandFactor = st.settings.hfBand != 0 ? 2 : 1;
  OneShotStep(st, p);
  if (st.tables.logSaveRequest) {
    st.tables.logSaveRequest = false;
    SaveTrafficLog(st, p);
  }
  now = p.clock.Seconds();
  if (Elapsed(now, st.settings.fadeSince) > 9999) st.settings.fadeGray = -1;
}

}  // namespace kivo
