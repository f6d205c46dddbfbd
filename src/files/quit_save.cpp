#include "files/quit_save.h"

#include "files/backup.h"
#include "files/history.h"
#include "pages/pages.h"
#include "setup/config_file.h"
#include "setup/keep_own_record.h"

namespace kivo {
namespace {

int SaveRun(FilesParts& st, Platform& p, char answer) {
  if (answer == 'Q') {
    st.error.fileName = "BACKUP.BK";
    return SaveBackup(st, p, NamePrompt::kAsk);
  } else if (answer == 'X') {
    st.error.fileName = "BAKS\\BACKUP.BK";
    return SaveBackup(st, p, NamePrompt::kNone);
  }
  return 0;
}

}  // namespace

int QuitSave(FilesParts& st, Platform& p, char answer) {
  const int rc = SaveRun(st, p, answer);
  // A disk that refused the backup has been reported once already.
  if (rc != 0 || (answer != 'Q' && answer != 'X')) return rc;
  if (const int kept = KeepOwnRecord(st, p); kept != 0) {
    st.loop.exitStatus = kept;
    st.loop.endMessage = "the own position was NOT kept: " +
                         WriteFailureText(p.files, ConfigDiskName(st.settings.configName), kept);
  }
  return rc;
}

}  // namespace kivo
