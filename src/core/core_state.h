#pragma once

#include <cstdint>
#include <string>

#include "core/drop_counts.h"
#include "core/line_assembly.h"
#include "core/prompt_wait.h"
#include "gfx/screen.h"

namespace kivo {

// What the screen shows and how it is laid out.
struct ScreenState {
  std::string currentPage = "OTHR";  // "MAP", "POSITS", "POHEARD", ... "none", "DOZ"
  std::string lastCommand;
  int textRows = 25;
  int maxTextRows = 25;
  float rowHeight = 14;
  int screenMode = 9;
  float screenYCenter = 175;
  float screenYScale = 1;
  bool twoPages = false;
  int visiblePage = 0;
  bool textScreen = false;
  bool mousePresent = false;
  gfx::Sprite cursorSprite;  // the map cursor, made at start-up
  bool cwCorner = false;     // the corner says "Sending CW" until the speaker has played it
  bool lineEscaped = false;  // the last line prompt was left with Escape on an empty line
  // The map page was overwritten and must be drawn again rather than shown.
  bool mapStale = false;
  bool listCursorShown = false;
  int bordersView = 0;  // -1: the map shows the borders view
};

// The main loop's own values.
struct LoopState {
  std::string versionCode = "K01";
  double periodicDue = 0;
  double serverSendTime = 0;
  int serverStationPos = 0;
  int serverStatusPos = 0;
  bool portToggle = false;
  int pollPort = 0;
  double lastDataTime = 0;
  double rxTime = 0;
  std::string lineBuffer;  // the line just read; then the pending key
  LineAssembly tncLine;    // each port's line in the making
  LineAssembly netLine;
  float downloadCount = 0;
  int deferredGpsRow = -1;
  std::string deferredGpsText;
  double gpsWaitTime = 0;
  std::string pendingGpsText;
  bool gpsComplete = false;
  bool gpsCycle = false;     // the NMEA decoder's cycle flag, cleared before each line
  bool gpsPairOpen = false;  // a GGA/GLL fix was taken and waits for its VTG
  double lastGpsTime = 0;    // when the last good fix came
  float ownCourse = 0;       // course of the own station from the GPS (0: the record's)
  double lastKeyTime = 0;
  // Set by Quit and the error report's quit answer: the loop ends after this pass.
  bool quitRequested = false;
  int exitStatus = 0;
  std::string endMessage;  // said on the way out, e.g. why the run was not kept
  int code57Retries = 0;   // consecutive retries of a failing device operation
  // Every line read from a port counts, so a feed's losses show beside what it sent.
  std::int64_t rxLines = 0;    // lines handed to the decoder
  std::int64_t rxDecoded = 0;  // of them, lines whose header the decoder read
  DropCounts drops;            // lines read but not stored, by reason
  // What goes on while a prompt waits for a key; set by the program before
  // anything can prompt.
  PromptWait* promptWait = nullptr;
  bool portsBusy = false;  // the ports' pass is running: a wait inside it only yields
};

// What a decoder hands back to the loop, and the tags shown with each line.
struct Handover {
  std::string newPositText;
  bool positReady = false;
  std::string senderKey;
  std::string destKey;
  int headerEnd = 0;
  std::string dispositionTag;
};

// The error trap's values.
enum class TrapMode { kPagesProbe, kRowsProbe, kMode9Probe, kMode8Probe, kGeneral };
struct ErrorState {
  int errorCode = 0;
  TrapMode trapMode = TrapMode::kGeneral;
  std::string traceText;
  std::string fileName;
  std::string cmdsAnswer;  // the CMDS menu's last answer, shown by the error report
};

}  // namespace kivo
