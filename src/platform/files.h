#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// The station's files, all inside its home. Names are DOS style: "\" or "/"
// separate, a leading "\" is the home's root, case does not matter, and
// nothing resolves outside the home (code 64).
class Files {
 public:
  // kReplacePrivate replaces as kReplace does, leaving a file only its owner
  // may read or write (for secrets such as a pass code).
  enum class Write { kReplace, kAppend, kReplacePrivate };

  virtual ~Files() = default;
  // Reads a text file; lines lose their CR LF or LF. 0, 53, 76, 64 or 57.
  virtual int ReadLines(std::string_view name, std::vector<std::string>& lines) = 0;
  // Reads a file byte for byte. 0, 53, 76, 64 or 57.
  virtual int ReadBytes(std::string_view name, std::string& bytes) = 0;
  // Writes lines ended by CR LF. Replace is atomic: the old file survives any failure.
  virtual int WriteLines(std::string_view name, const std::vector<std::string>& lines,
                         Write mode) = 0;
  // Names (as stored, sorted) of the files matching a DOS wildcard such as
  // "BAKS\*.BK"; 0, 53 when none matches, 76 or 64.
  virtual int List(std::string_view pattern, std::vector<std::string>& names) = 0;
  virtual bool Exists(std::string_view name) = 0;
  virtual int Remove(std::string_view name) = 0;
  // Absolute host path of a name, for back ends that must open it themselves; 0 or a code.
  virtual int HostPath(std::string_view name, std::string& path) = 0;
  // The system's words for the last failed write ("Permission denied"); empty when unknown.
  virtual std::string LastFailure() const { return {}; }
};

// Why the last write failed, in the system's words when it gave any.
inline std::string WriteFailureReason(const Files& files, int code) {
  std::string why = files.LastFailure();
  return why.empty() ? "error " + std::to_string(code) : why;
}

// The line that tells the operator a write failed: the file and the reason.
inline std::string WriteFailureText(const Files& files, std::string_view name, int code) {
  return "Cannot write " + std::string(name) + ": " + WriteFailureReason(files, code);
}

}  // namespace kivo
