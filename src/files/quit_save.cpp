/*
 * Turns the quit answer into a backup save, setting st.error.fileName before SaveBackup runs; any
 * other answer saves nothing and returns 0.
 */
#include "files/quit_save.h"

#include "files/backup.h"
#include "files/history.h"
#include "pages/pages.h"

namespace kivo {

int QuitSave(State& st, Platform& p, char answer) {
  if (answer == 'Q') {
    st.error.fileName = "BACKUP.BK";
    return SaveBackup(st, p, NamePrompt::kAsk);
  } else if (answer == 'X') {
    st.error.fileName = "BAKS\\BACKUP.BK";
    return SaveBackup(st, p, NamePrompt::kNone);
  }
  return 0;
}

}  // namespace kivo
