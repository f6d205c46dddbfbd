#include "ui/quit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "files/quit_save.h"
#include "gfx/screen.h"
#include "maps/plot.h"
#include "transmit/send_pkt.h"

namespace kivo {
namespace {

constexpr char kEscape[] = "\x1b";

bool On(int flag) {
  return flag != 0;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void Quit(UiParts& st, Platform& p) {
  const std::string answer =
      PromptKey(st, p, "Quit with changes, eXit and save, ESC with no saves, any key to resume");
  if (answer == kEscape) {
    st.loop.quitRequested = true;
    return;
  }
  if (answer != "Q" && answer != "X") return;

  p.screen.Clear();
  const int colour = st.settings.foreColour;
  static constexpr const char* kClosing[] = {
      "",
      " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
      " command.  To also save a Track History and Beacon log, you must give a name",
      " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
      " and HST files are saved.   Default filenames include  date/time as follows:",
      "",
      "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST",
  };
  int row = 1;
  for (const char* text : kClosing) p.screen.PrintAt(row++, 1, text, colour);
  if (On(st.settings.telnetPresent)) {
    // Through the login gate: a server that has no login yet must not see it.
    WriteInternet(st, p,
                  Trimmed(st.tables.stationRecord[0].Get(rec::kCall)) +
                      ">APRS,TCPIP*:>Logging OFF KIVOnet\r");
  }
  p.screen.PrintAt(std::max(1, st.screen.textRows - 1), 1,
                   "Wait while using RESTORE.TNC to restore TNC parameters...", colour);
  // The serial base-address table the classic program patched has no
  // counterpart here: ports are reached by name.
  if (const int rc = QuitSave(st, p, answer[0]); rc != 0) {
    // The run is not kept anywhere yet: the operator decides whether to go.
    p.display.Present(p.screen);
    const std::string sure =
        PromptKey(st, p, "The backup was NOT saved.  Y to quit anyway, any other key to resume");
    if (sure != "Y") {
      RedrawMap(st, p);
      return;
    }
    // The shell and a service's supervisor must know too.
    st.loop.exitStatus = rc;
    st.loop.endMessage =
        "the run was NOT kept: " + WriteFailureText(p.files, st.error.fileName, rc);
  }
  p.display.Present(p.screen);
  st.loop.quitRequested = true;
}

}  // namespace kivo
