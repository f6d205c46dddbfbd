#pragma once

#include <functional>
#include <string_view>

namespace kivo {

struct State;
struct Platform;

// The beacon timers and modes the status corner shows. The own reports'
// timers come from the transmit state; the rest from their owners' hook.
struct ModeInputs {
  double statusDue = 0;
  double positDue = 0;
  double objectsDue = 0;
  bool objectsActive = false;
  double msgsDue = 0;
  bool msgsActive = false;
  bool gpsFixAwaited = false;  // "WAITING FOR NEXT GPS TIME..."
  bool nmeaLogging = false;    // "NMEA LOG" on the mode line
};

// Where the setup menus and first-time setup reach other subsystems. An
// empty member calls the subsystem's routine where one exists (InitTnc,
// SatUplinkSetup, SendPkt, SendCw, the engine's map redraw) and otherwise
// does nothing; tests put their own in.
struct SetupHooks {
  // TNC initialisation; full also sends the model's initialisation file.
  std::function<void(State&, Platform&, bool full)> initTnc;
  // SETUP "NET": the internet link menu.
  std::function<void(State&, Platform&)> netMenu;
  // SETUP "KepsTrak": satellite uplink choices.
  std::function<void(State&, Platform&)> satelliteSetup;
  // The single exit for own packets (port selector 1, 2, ...).
  std::function<void(State&, Platform&, std::string_view payload, int port)> sendPkt;
  // Sends a text in Morse on the speaker.
  std::function<void(State&, Platform&, std::string_view text)> sendMorse;
  // Asks for a map redraw (units or weather labels changed).
  std::function<void(State&, Platform&)> requestMapRedraw;
  // Shows the map cursor position (after first-time setup).
  std::function<void(State&, Platform&)> showCursorPosition;
  // Reads the overlay glyphs "SYSTEM\CHARS.SYS" (configuration defaults).
  std::function<void(State&, Platform&)> readCharGlyphs;
  // Adds what the transmit state does not hold: the message timer, the GPS
  // wait and NMEA logging.
  std::function<void(const State&, ModeInputs&)> modeInputs;
};

}  // namespace kivo
