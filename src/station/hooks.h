#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse.h"

namespace kivo {

struct State;
struct Platform;

// The places where the core engine calls into the other subsystems. An empty
// member means the stand-in noted beside it (mostly: nothing happens), so the
// loop and the tables work before those subsystems exist; a subsystem plugs
// in by assigning its member (from its own Install...Hooks function).
struct Hooks {
  // --- station table ---
  // Movement test of the new record text against the stored row; true when
  // the station counts as moved (its record then extends the track history).
  // Unset: not moved.
  std::function<bool(State&, Platform&, std::string_view newText, int row)> positChanged;
  // Draws one station row on the map: mode 1 new position, 2 old position;
  // false when the station's filters keep it off the map. Unset: drawn.
  std::function<bool(State&, Platform&, int row, int mode)> drawUnit;
  // Tracking check of a "T" row before it is drawn; true when it left the view.
  std::function<bool(State&, Platform&, int row)> trackLeftView;
  // Full map redraw (after auto-tracking moved the view, or on demand).
  std::function<void(State&, Platform&)> redrawMap;
  // Refreshes one row's line on the positions page, with a tag such as " Pos".
  std::function<void(State&, Platform&, int row, std::string_view tag)> showListLine;
  // Writes the track history to its file and empties it (trackCount = 0).
  std::function<void(State&, Platform&)> saveTrackHistory;
  // Clears the text page the sort progress is printed on.
  std::function<void(State&, Platform&)> clearPage;
  // Follow-ups of every line added to the traffic log (printer, Morse word).
  std::function<void(State&, Platform&, std::string_view line)> trafficAdded;

  // --- start-up ---
  // Configuration defaults, file name and backup-reload flag from the command line.
  std::function<void(State&, Platform&, const std::vector<std::string>& args)> configDefaults;
  // Reads the configuration file and the map presets; 0, or the failure code
  // (53 leads into first-time setup). The stand-in keeps the defaults.
  std::function<int(State&, Platform&)> readConfig;
  // First-time station setup, given the first-run text (empty when missing).
  std::function<void(State&, Platform&, const std::vector<std::string>& firstRunText)>
      firstTimeSetup;
  std::function<void(State&, Platform&)> readMapIndex;
  // Loads state.error.fileName into the tables.
  std::function<void(State&, Platform&)> loadBackup;
  std::function<void(State&, Platform&)> selectMap;
  // Opens the serial channels and initialises the TNC. The stand-in opens
  // the configured channels only (OpenChannels).
  std::function<void(State&, Platform&)> portSetup;
  std::function<void(State&, Platform&)> flushTnc;
  // Enters internet telnet mode with a notice text (sets fastAddStart).
  std::function<void(State&, Platform&, std::string_view notice)> startTelnet;

  // --- main loop ---
  // The whole periodic pass (stamps included). Unset: only the clock stamps.
  std::function<void(State&, Platform&)> periodicPass;
  // The decoder's entry for one received line (the line may be rewritten).
  std::function<void(State&, Platform&, std::string& line)> doRcvPkt;
  // Each line read from the internet channel, before it is decoded, with what
  // the channel holds beyond it (the link answers its access device's notices).
  std::function<void(State&, Platform&, std::string_view line, std::string_view pending)>
      netLineRead;
  // The mouse at each pass; may place a key into state.loop.lineBuffer.
  std::function<void(State&, Platform&, const MouseState&)> mouseInput;
  // Dispatches at most one key (NextKey gives it). Unset: "Q" reaches Quit.
  std::function<void(State&, Platform&)> dispatchKey;
  // Clears the NMEA decoder's pair-open (relay-wait) flag.
  std::function<void(State&)> clearGpsRelayWait;
  // Quit "Q" or "X": backup (asking for a name after "Q"), track history and log.
  std::function<void(State&, Platform&, char answer)> quitSave;

  // --- error trap ---
  // Sends a text in Morse on the speaker ("EH" for a failure).
  std::function<void(State&, Platform&, std::string_view text)> sendMorse;
};

}  // namespace kivo
