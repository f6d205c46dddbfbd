#include "setup/keep_own_record.h"

#include <string>
#include <vector>

#include "setup/config_file.h"

namespace kivo {
namespace {

// The record from its position on (column 19): the time stamp before it is
// renewed at every start.
std::string_view FromPosition(std::string_view record) {
  return record.size() > 18 ? record.substr(18) : std::string_view{};
}

}  // namespace

int KeepOwnRecord(SetupParts& st, Platform& p) {
  const std::string name = ConfigDiskName(st.settings.configName);
  std::vector<std::string> lines;
  if (p.files.ReadLines(name, lines) != 0 || lines.empty()) return 0;
  const std::string own(st.tables.stationRecord[0].Trimmed());
  std::string kept = lines[0];
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\r')) kept.pop_back();
  if (FromPosition(kept) == FromPosition(own)) return 0;
  lines[0] = own;
  // The quit is on its way: a failure is said by the caller, not trapped.
  return p.files.WriteLines(name, lines, Files::Write::kReplace);
}

}  // namespace kivo
