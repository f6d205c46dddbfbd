#include <algorithm>
#include <string>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "files/backup.h"
#include "files/file_names.h"
#include "files/history.h"
#include "gfx/screen.h"
#include "setup/status_rows.h"
#include "telemetry/backup_lines.h"

namespace kivo {
namespace {

constexpr const char* kNoneName = "BAKS\\NONE.BK";

std::string Line(char key, std::string_view text) {
  std::string line(1, key);
  line += ',';
  line += text;
  return line;
}

int MailRows(const FilesParts& st) {
  return std::clamp(st.screen.textRows - 2, 0, kMailRows - 1);
}

// The last row that may be read: a count of 200 against 190 rows gives 189, and a negative one
// gives 0, which leaves a loop from row 1 empty.
int Last(int count, int rows) {
  return std::clamp(count, 0, rows - 1);
}

}  // namespace

std::vector<std::string> BackupLines(const FilesParts& st) {
  const Tables& t = st.tables;
  const Settings& s = st.settings;
  std::vector<std::string> out;
  out.push_back("c," + NumberText(s.centerLat) + "," + NumberText(s.centerLon) + "," +
                NumberText(s.mapRange));
  const int stations = Last(t.stationCount, st.tables.StationCapacity());
  for (int r = 0; r <= Last(t.statusCount, kStatusCapacity); ++r)
    out.push_back(Line('l', t.statusTable[r].Trimmed()));
  for (int r = 1; r <= stations; ++r) out.push_back(Line('d', t.stationPath[r].Trimmed()));
  for (int r = 1; r <= Last(t.outgoingCount, kMessageRows); ++r)
    out.push_back(Line('s', t.outgoingMessages[r]));
  for (int r = 1; r <= Last(t.incomingCount, kMessageRows); ++r)
    out.push_back(Line('t', t.incomingMessages[r]));
  for (int r = 1; r <= stations; ++r) out.push_back(Line('p', t.stationRecord[r].Trimmed()));
  for (int r = 1; r <= Last(t.trafficCount, kStatusCapacity); ++r)
    out.push_back(Line('a', t.trafficLog[r].Trimmed()));
  const int mail = MailRows(st);
  int r = std::clamp(t.mailRingPos, 0, mail);
  for (int i = 0; i < mail; ++i) {
    r = r >= mail ? 1 : r + 1;
    out.push_back(Line('r', t.mailRing[r].Trimmed()));
  }
  for (int row = 0; row <= stations; ++row) {
    out.push_back(Line('n', std::string(t.stationRecord[row].Get(rec::kCall)) +
                                std::string(t.stationHeard[row].Trimmed())));
  }
  for (std::string& line : HistoryBackupLines(st.telemetry)) out.push_back(std::move(line));
  return out;
}

void AskSaveName(FilesParts& st, Platform& p) {
  std::string& name = st.error.fileName;
  ShowBottomLine(st, p, "", 0);
  std::string prompt = "Enter (N)ONE or filename if other than (" + name + ")";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (!answer.empty()) name = answer == "N" ? "NONE" : answer;
  ShowPromptLine(st, p, "", 0);
  name = BuildPath(name, "BAKS", "BK");
}

int SaveBackup(FilesParts& st, Platform& p, NamePrompt prompt) {
  std::string& name = st.error.fileName;
  if (prompt == NamePrompt::kDated) name = DatedName("BK", st.tables.localStamp) + ".BK";
  if (prompt != NamePrompt::kNone) {
    AskSaveName(st, p);
  } else {
    name = BuildPath(name, "BAKS", "BK");
  }

  if (!EqualsNoCase(name, kNoneName)) {
    p.screen.PrintAt(st.screen.textRows - 2, 2, " SAVING " + name, st.settings.foreColour);
    const std::vector<std::string> lines = BackupLines(st);
    // The platform writes a temporary and renames it over the old backup, so
    // a failure here (no folder, full disk) leaves the old file as it was.
    const std::string target = name;
    if (const int rc = Trapped(
            st, p, [&] { return p.files.WriteLines(target, lines, Files::Write::kReplace); })) {
      ShowPromptLine(st, p, WriteFailureText(p.files, target, rc), 12);
      return rc;
    }
    AlertSound(st, p, 2);
    StatusFrame(st, p);

    // Names other than the plain backup get their own history and log even
    // with logging off; the force ends with this save.
    const bool forced = !EndsWithNoCase(target, "BACKUP.BK") && !EndsWithNoCase(target, "DAT");
    st.files.forcedSave = forced;
    SaveTrackHistory(st, p);
    SaveTrafficLog(st, p);
    st.files.forcedSave = false;
    name = target;
  }
  st.decode.nmeaLog = false;  // the GPS log closes with every save
  return 0;
}

void SaveBackupAs(FilesParts& st, Platform& p, std::string_view name) {
  st.error.fileName = std::string(name);
  SaveBackup(st, p, NamePrompt::kNone);
}

}  // namespace kivo
