#include "files/files_hooks.h"

#include <algorithm>

#include "files/backup.h"
#include "files/history.h"
#include "files/replay.h"
#include "pages/pages.h"

namespace kivo {

void QuitSave(State& st, Platform& p, char answer) {
  if (answer == 'Q') {
    st.error.fileName = "BACKUP.BK";
    SaveBackup(st, p, NamePrompt::kAsk);
  } else if (answer == 'X') {
    st.error.fileName = "BAKS\\BACKUP.BK";
    SaveBackup(st, p, NamePrompt::kNone);
  }
}

void InstallFilesHooks(State& st) {
  FilesHooks& f = st.files.hooks;
  f.showLatestStatus = ShowStatusPage;  // after a load without a shared folder
  f.gpsLogOpen = [](const State& s) { return s.decode.nmeaLog; };
  f.closeGpsLog = [](State& s, Platform&) { s.decode.nmeaLog = false; };
  // The replay's cursor is the map's, drawn by whoever draws it when called.
  f.moveCursor = [](State& s, Platform& p, double lat, double lon) {
    if (s.map.hooks.moveCursor)
      s.map.hooks.moveCursor(s, p, static_cast<float>(lat), static_cast<float>(lon));
  };
  f.centreCursor = [](State& s, Platform& p) {
    if (s.map.hooks.centreCursor) s.map.hooks.centreCursor(s, p);
  };
  st.map.hooks.trackMemoryUse = [](State& s) {
    return static_cast<float>(std::max(0, s.tables.trackCount));
  };
  st.transmit.hooks.saveBackup = SaveBackupAs;
  st.transmit.hooks.saveTrafficLog = SaveTrafficLog;
  st.ui.hooks.replayFile = ChooseReplayFile;  // FILE menu Replay
  st.ui.hooks.replayMemory = ReplayMemory;    // OPERATIONS Replay
}

}  // namespace kivo
