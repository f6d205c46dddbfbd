/*
 * Builds the backslash paths that backups are saved and loaded under, and compares names without
 * regard to case.
 */
#include "files/file_names.h"

#include <cctype>

#include "text/text.h"

namespace kivo {

std::string BuildPath(std::string_view name, std::string_view dir, std::string_view ext) {
  std::string path(name);
  // The search skips two characters so that the dots of a leading ".." don't pass for an
  // extension: "..\FOO" still gains one.
  if (!path.empty() && path.find('.', 2) == std::string::npos) {
    path += '.';
    path += ext;
  }
  const bool drive = path.size() > 1 && path[1] == ':';
  const bool rooted = !path.empty() && path[0] == '\\';
  const bool up = path.compare(0, 2, "..") == 0;
  // A name that already sits in the folder ("BAKS\BACKUP.BK") is not put there twice.
  const std::string folder = std::string(dir) + "\\";
  // The backslash is part of the comparison, so "BAKSET.BK" does not count as lying in BAKS.
  const bool inDir =
      !dir.empty() && EqualsNoCase(std::string_view(path).substr(0, folder.size()), folder);
  if (!drive && !rooted && !up && !inDir) path = std::string(dir) + "\\" + path;
  return path;
}

std::string DatedName(std::string_view prefix, std::string_view localStamp) {
  return std::string(prefix) + std::string(localStamp);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return text::UpperText(a) == text::UpperText(b);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The length test comes first, since the unsigned subtraction would wrap on a shorter text.
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace kivo
