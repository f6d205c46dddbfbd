#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files_parts.h"
#include "platform/platform.h"

namespace kivo {

// How SaveBackup picks state.error.fileName (the FileName every file
// operation names in its error reports).
enum class NamePrompt {
  kNone,   // as it is (Quit X, the master's periodic save)
  kAsk,    // the name prompt proposing it (Quit Q)
  kDated,  // "BK" + LocalStamp + ".BK", then the name prompt (FILE Save)
};

enum class LoadMode { kLoad, kAppend };

// The backup file's lines for the tables, in the order they are written:
// c (map view), l (status 0..), d (paths), s, t (own message lines), p
// (records), a (traffic log), r (mail ring, oldest first), n (heard rows 0..).
std::vector<std::string> BackupLines(const FilesParts& st);

// The name prompt: "Enter (N)ONE or filename if other than (name)"; an empty
// answer keeps the name, "N" means NONE; the path builder is applied.
void AskSaveName(FilesParts& st, Platform& p);

// Writes the tables to state.error.fileName (in BAKS unless it names its own
// folder), then the track history and the traffic log. "BAKS\NONE.BK"
// writes nothing. The write replaces the old file atomically.
// 0, or the failure already shown on the prompt row with the file and its reason.
int SaveBackup(FilesParts& st, Platform& p, NamePrompt prompt);
// The same without a prompt for a given name (the master's periodic save).
void SaveBackupAs(FilesParts& st, Platform& p, std::string_view name);

// Reads state.error.fileName into the tables: Load when LastCommand is "L"
// (or the tables are empty), Append otherwise. A file that cannot be read
// changes nothing.
void LoadBackup(FilesParts& st, Platform& p);

// The line handling of a load, on lines already read; the count of lines
// that were not sound and were skipped lands in state.files.skippedLines.
void ReadBackupLines(FilesParts& st, Platform& p, const std::vector<std::string>& lines,
                     LoadMode mode);

// The older "p" layout (character 30 is "."): 7 extra characters at 11-17 go.
std::string ConvertOldRecord(std::string_view line);

// True when a file line holds no control bytes (what a text line may not carry).
bool SoundText(std::string_view line);

}  // namespace kivo
