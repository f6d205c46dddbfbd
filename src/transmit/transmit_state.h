#pragma once

#include <array>
#include <string>
#include <vector>

#include "transmit/internet_link.h"

namespace kivo {

// What the transmit side, the beacon timers and the TNC dialogue keep between
// calls. Times are clock seconds since local midnight.
struct TransmitState {
  // Beacon schedules (the intervals live with the settings).
  double positDue = 0;
  double statusDue = 0;
  std::string lastPosit;
  // When the last own position went out, and the own course then (SmartBeaconing).
  double lastPositTime = -1;
  float lastPositCourse = 0;
  double objectsDue = 0;
  int objectsActive = 0;

  // Periodic pass.
  int deadCount = 0;
  double netBackupTime = 0;
  bool alarmCentred = false;
  double schedulerTime = 0;
  double orbitTime = 0;
  int oneShotCount = 0;  // 0: nothing queued; the packet goes once it passes 30
  std::string oneShotPacket;
  double mapDrawTime = 0;
  int bandFactor = 1;
  double dfBeamTime = 0;  // when an own DF beam heading was entered; 0 none

  // The internet link's state (kept by the link) and the lines due on it while
  // no login has gone out on this connection.
  NetLink netLink = NetLink::kUnknown;
  std::array<std::string, kNetHoldCapacity> netHeld;
  int netHeldCount = 0;

  // Transmit requests.
  double lastXmtTime = 0;
  int queryPending = 0;

  // The TNC.
  std::string unprotoCmd;
  int uartMcr = 0;
  double hspSwitchTime = 0;
  bool hspToGps = false;
  // The TNC port is a GPS shared by gpsd, opened at gpsdOpened: the corner
  // tells when no fix has come from it for a while.
  bool gpsdPort = false;
  double gpsdOpened = 0;

  // Own rows (position, objects) sent since the map last showed them: the map
  // draws each as it goes out.
  std::vector<int> sentRows;
};

}  // namespace kivo
