#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace kivo {

struct State;
struct Platform;

// Calls from the periodic pass and the transmit side into subsystems that own
// the work (beside the engine's own hooks, which are used where they fit). Each one is filled by
// its owner at start-up; an empty one does nothing, so the station runs with whatever is built.
struct TransmitHooks {
  using Action = std::function<void(State&, Platform&)>;

  Action reconnectInternet;  // the internet link's reconnect (the Alt-C key)
  std::function<void(State&, Platform&, std::string_view fileName)> saveBackup;  // plain save
  Action goToStation;  // centre the map on currentStation
  Action redrawStatusLine;
  Action modeCorner;  // the mode corner; empty: only the pending query is sent
  std::function<void(State&, Platform&, int mode)> orbit;  // 0 display step, 1 uplink
  Action drawAlarmCircle;  // the alarm circle around the own position (radius set)
  Action saveTrafficLog;
  std::function<void(State&, Platform&, std::string_view selector)> sendMessages;
  // The own status line just entered, handed on as if heard (tag " Bcn").
  std::function<void(State&, Platform&, std::string_view line)> storeOwnStatus;
  // The map cursor (latitude north, longitude west positive); empty: the map centre.
  std::function<std::pair<double, double>(const State&)> cursorPosition;
};

// What the transmit side, the beacon timers and the TNC dialogue keep between
// calls. Times are clock seconds since local midnight.
struct TransmitState {
  // Beacon schedules (the intervals live with the settings).
  double positDue = 0;
  double statusDue = 0;
  std::string lastPosit;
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

  // Transmit requests.
  double lastXmtTime = 0;
  int queryPending = 0;

  // The TNC.
  std::string unprotoCmd;
  int uartMcr = 0;
  double hspSwitchTime = 0;
  bool hspToGps = false;

  TransmitHooks hooks;
};

}  // namespace kivo
