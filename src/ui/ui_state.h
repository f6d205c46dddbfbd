#pragma once

#include <string>

namespace kivo {

// What the ui subsystem keeps between calls.
struct UiState {
  // A key typed while the map was drawing; it is the next key dispatched.
  std::string keptKey;
  double bulletinNoticeTime = -100;
  std::string printTarget;  // the JUST print choice: "O" screen only, a file, "LPT1"
  // The cursor position as a record text: latitude, table, longitude (18 characters).
  std::string cursorPosText;
  // The store buffer: the record the last Move or menu worked on.
  std::string storeBuffer;
  // The last Find: its result (0..7) and the page line of the found row.
  int findResult = 0;
  int foundPageLine = 0;
  int findFirstRow = 0;  // the first row of the page the found row is on
  // The text rows in force before the DOS shell.
  int shellTextRows = 25;
  float shellRowHeight = 14;
};

}  // namespace kivo
