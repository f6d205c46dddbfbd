#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_page.h"
#include "files/backup.h"
#include "files/file_names.h"
#include "files/replay.h"
#include "pages/pages.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

// Load and Append: the backup to read, chosen from the list of BAKS.
void AskAndLoadBackup(UiParts& st, Platform& p) {
  ClearTextPage(st, p);
  ListFilesAt(st, p, "BAKS\\*.*", 1);
  const std::string letter = st.screen.lastCommand;
  std::string prompt = "Enter file for reload (B for BACKUP or CR for none):";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  st.screen.lastCommand = letter;  // the reader loads for "L", appends for "A"
  if (answer.empty()) return;
  if (answer == "B") answer = "BACKUP";
  st.error.fileName = BuildPath(answer, "BAKS", "BK");
  LoadBackup(st, p);
  st.screen.mapStale = true;
}

// N: the folder and period of a backup shared by a network of stations.
void SharedBackupSetup(UiParts& st, Platform& p) {
  Settings& s = st.settings;
  std::string prompt = "Enter path for BACKUP file";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (!answer.empty()) s.sharedBackupDir = prompt;  // as typed: a folder name keeps its case
  prompt = "Enter update periodicity in Seconds";
  answer.clear();
  value = s.sharedBackupPeriod;
  PromptText(st, p, prompt, answer, value);
  if (value >= 0) s.sharedBackupPeriod = value;
}

}  // namespace

void FileMenu(UiParts& st, Platform& p) {
  const std::string key =
      PromptKey(st, p, "FILE CMDs: Append DOS Load OrderLists Print> Replay Save Zero");
  if (key == "A" || key == "L") {
    AskAndLoadBackup(st, p);
  } else if (key == "D") {
    DosShell(st, p);
    st.screen.mapStale = true;
  } else if (key == "O") {
    SortByTime(st, p);
    st.screen.lastCommand = "L";
    ShowStatusPage(st, p);
  } else if (key == "P") {
    PrintMenu(st, p);
  } else if (key == "R") {
    ChooseReplayFile(st, p);
  } else if (key == "S") {
    SaveBackup(st, p, NamePrompt::kDated);
  } else if (key == "Z") {
    ClearAll(st);
    st.screen.mapStale = true;
    ShowStatusPage(st, p);
  } else if (key == "N") {
    SharedBackupSetup(st, p);
  }
}

}  // namespace kivo
