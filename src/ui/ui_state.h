#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kivo {

struct State;
struct Platform;

// Where the command keys reach work that other subsystems own. Each member
// is filled by its owner (or by InstallUiHooks from the owner's routine); an
// empty member does nothing, so every key is wired before its target exists.
struct UiHooks {
  using Action = std::function<void(State&, Platform&)>;

  // --- list pages ---
  Action showPositions;   // "POSITS"
  Action showHeard;       // "POHEARD"
  Action showDigis;       // "POD"
  Action showDigisTcpip;  // "POD" restricted to internet paths
  Action showStatus;      // "LSL"
  // "ALL"; onlyStation shows the lines of the status row StatusIndex only.
  std::function<void(State&, Platform&, bool onlyStation)> showAll;
  Action showBulletins;  // "BLTNS"
  Action showMail;       // the T page
  // "VIEW"; byKey is false for the refresh after every key.
  std::function<void(State&, Platform&, bool byKey)> showView;
  Action printMenu;
  // The list side of PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn and Home on a list page:
  // moves the page start (and takes the cursor row for Home), then leaves in
  // LastCommand the letter of the page to show again ("P", "H", "D", "L", "A")
  // or "C" to go to the chosen station. False when the key did not apply.
  std::function<bool(State&, Platform&, int scan)> pagingKey;
  // Up (-1) and Down (+1) on a list page; false when no list cursor is shown.
  std::function<bool(State&, Platform&, int step)> listCursorMove;
  // The table row under the list cursor, -1 when no list line is picked.
  std::function<int(const State&)> listCursorRow;
  // Frames a found page line and puts the list cursor on it (Find).
  std::function<void(State&, Platform&, int pageLine)> listCursorFound;
  // Prints one station row's line again on the positions pages.
  std::function<void(State&, Platform&, int row)> reprintListRow;

  // --- symbols and the cursor ---
  Action goToStation;  // to currentStation (re-centres unless LastCommand is "G")
  Action recentreAtCursor;
  Action cursorReadout;
  Action hookedDisplay;
  Action hookAtCursor;  // Enter on the map
  std::function<void(State&, Platform&, int step)> stepHooked;
  // Moves the map cursor by a number of cursor steps north and west.
  std::function<void(State&, Platform&, float stepsNorth, float stepsWest)> moveCursor;
  Action symbolTablePage;
  // The symbol chooser; the chosen two-character symbol or "" when none.
  std::function<std::string(State&, Platform&)> chooseSymbol;
  Action justListPage;  // "POSITS-J"

  // --- direction finding, PHG, objects ---
  std::function<bool(State&, Platform&)> objectEntry;  // true when an object was made
  Action phgEntry;
  Action dfEntry;
  // The station edit dialog on the store buffer (ends with the y/n answer in LineBuffer).
  std::function<void(State&, Platform&, std::string& storeBuffer)> stationEdit;

  // --- the internet link ---
  std::function<void(State&, Platform&, std::string_view key)> netKey;
  Action tncTerminal;
  Action internetTerminal;
  Action internetHelpLine;

  // --- files ---
  Action replayFile;    // choose a track history file and replay it
  Action replayMemory;  // replay TrackHistory as it is
  Action loadBackup;    // reads state.error.fileName (Load or Append by LastCommand)
  Action saveBackupDated;
  Action listBackups;  // "BAKS\*.*" on the text page

  // --- weather, messages ---
  Action weatherWatch;  // the weather watch report of WxWatchRow
  Action showReadPage;
  Action enterMessage;
  Action replyMessage;  // F2
  Action killIncoming;
  Action eraseOutgoing;
  Action eraseBulletins;
  Action markGridSquare;  // Find's grid square on the map
  // Redraws every station on the map (CONTROLS D or F).
  Action redrawStations;
};

// What the ui subsystem keeps between calls.
struct UiState {
  // A key typed while the map was drawing; it is the next key dispatched.
  std::string keptKey;
  double bulletinNoticeTime = -100;
  std::string printTarget;  // the JUST print choice: "O" screen only, a file, "LPT1"
  // The cursor position as a record text: latitude, table, longitude (18 characters).
  std::string cursorPosText;
  // The map page was overwritten and must be drawn again rather than shown.
  bool mapStale = false;
  // The store buffer: the record the last Move or menu worked on.
  std::string storeBuffer;
  // The last Find: its result (0..7) and the page line of the found row.
  int findResult = 0;
  int foundPageLine = 0;
  int findFirstRow = 0;  // the first row of the page the found row is on
  // The text rows in force before the DOS shell.
  int shellTextRows = 25;
  float shellRowHeight = 14;
  UiHooks hooks;
};

}  // namespace kivo
