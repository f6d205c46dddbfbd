#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kivo {

struct State;
struct Platform;

// What is left of the calls between subsystems through the state: each member
// is still read outside the core engine (named beside it) and goes once that
// caller calls the routine by its name. The core engine and the station's
// loop no longer read any of them.
struct Hooks {
  // Draws one station row on the map: mode 1 new position, 2 old position;
  // false when the station's filters keep it off the map (maps menus and
  // plot, files replay, transmit own reports, ui keys).
  std::function<bool(State&, Platform&, int row, int mode)> drawUnit;
  // Tracking check of a "T" row before it is drawn; true when it left the view (files replay).
  std::function<bool(State&, Platform&, int row)> trackLeftView;
  // Full map redraw (files replay, transmit periodic pass, setup menus).
  std::function<void(State&, Platform&)> redrawMap;
  // Refreshes one row's line on the positions page, with a tag such as " Bcn" (decode status).
  std::function<void(State&, Platform&, int row, std::string_view tag)> showListLine;
  // Clears the text page (decode message pages).
  std::function<void(State&, Platform&)> clearPage;
  // Shows the chosen map (symbols, files).
  std::function<void(State&, Platform&)> selectMap;
  // The whole periodic pass (files replay).
  std::function<void(State&, Platform&)> periodicPass;
  // The decoder's entry for one received line (satellite step).
  std::function<void(State&, Platform&, std::string& line)> doRcvPkt;
  // Clears the NMEA decoder's pair-open (relay-wait) flag (transmit periodic pass).
  std::function<void(State&)> clearGpsRelayWait;
  // Sends a text in Morse on the speaker (decode).
  std::function<void(State&, Platform&, std::string_view text)> sendMorse;
};

}  // namespace kivo
