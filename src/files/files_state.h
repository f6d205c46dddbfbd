#pragma once

#include <string>
#include <string_view>

namespace kivo {

// What the files subsystem keeps between calls.
struct FilesState {
  // Set while a backup save under a name other than BACKUP.BK or *DAT writes
  // the history and the log, so they are written even with logging off.
  bool forcedSave = false;

  // Replay: 0 history (file or memory), -1 backup file, 13 raw file (.DOS).
  int replayMode = 0;
  std::string replaySource;  // "F" from a file, empty from TrackHistory
  std::string replayFilter;  // call prefix; empty = every line
  double replayDelay = 0.4;  // seconds between lines
  bool replayPaused = false;
  bool replayCalls = false;
  std::string lastReplayName;
  int replayLines = 0;  // lines drawn by the last replay

  // Lines of the last backup, history or log read that were not sound
  // (unknown key, no comma, control bytes, numbers out of range) and skipped.
  int skippedLines = 0;
  int leftOutStations = 0;  // the last backup read had more stations than the table holds
};

}  // namespace kivo
