#include "files/history.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "files/file_names.h"
#include "gfx/screen.h"

namespace kivo {
namespace {

bool Logging(const FilesParts& st) {
  return st.settings.logEnabled != 0 || st.files.forcedSave;
}

// 0 when written; otherwise the failure, already reported by the trap.
template <typename Rows>
int WriteRows(FilesParts& st, Platform& p, const Rows& rows, int count) {
  std::vector<std::string> lines;
  for (int r = 1; r <= count; ++r) lines.emplace_back(rows[static_cast<std::size_t>(r)].Trimmed());
  const std::string name = st.error.fileName;
  const int rc =
      Trapped(st, p, [&] { return p.files.WriteLines(name, lines, Files::Write::kReplace); });
  if (rc != 0) ShowPromptLine(st, p, WriteFailureText(p.files, name, rc), 12);
  return rc;
}

}  // namespace

void SaveTrackHistory(FilesParts& st, Platform& p) {
  Tables& t = st.tables;
  st.error.fileName = DatedName("TK", t.localStamp);
  if (t.trackCount < 1) return;
  if (Logging(st)) {
    p.screen.PrintAt(st.screen.textRows - 2, 25, " Saving " + st.error.fileName,
                     st.settings.foreColour);
    st.error.fileName = BuildPath(st.error.fileName, "HSTS", "HST");
    // Whatever stopped the write, the rows stay for the next save.
    if (WriteRows(st, p, t.trackHistory, std::min(t.trackCount, kTrackRows - 1))) return;
  }
  t.trackCount = 0;
  AlertSound(st, p, 2);
}

void SaveTrafficLog(FilesParts& st, Platform& p) {
  Tables& t = st.tables;
  if (t.trafficCount < 1) return;
  st.error.fileName = DatedName("BL", t.localStamp);
  if (Logging(st)) {
    p.screen.PrintAt(st.screen.textRows - 2, 50, " Saving " + st.error.fileName,
                     st.settings.foreColour);
    st.error.fileName = BuildPath(st.error.fileName, "LOGS", "LOG");
    const int count = std::min(t.trafficCount, kStatusCapacity - 1);
    if (WriteRows(st, p, t.trafficLog, count)) return;
    if (count > 1) t.trafficLog[count - 1].Clear();
  }
  AlertSound(st, p, 2);
}

}  // namespace kivo
