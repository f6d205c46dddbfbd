#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace kivo {

// Where a DOS name lands in the home: the host path, and whether it exists.
struct Resolved {
  std::string path;
  bool exists = false;
  bool isDirectory = false;
};

// Resolves a station file name inside a home (an absolute, symlink-free
// path): "\" or "/" separate, a leading "\" is the root, every element
// matches case-insensitively (an exact match wins). 0; 76 when a folder is
// missing; 64 for "..", absolute or drive paths and links leading out.
int ResolveDosName(const std::string& home, std::string_view name, Resolved& out);

// True when a DOS wildcard ("*.BK", "MAPLIST.*", "?X*") matches a name, case-insensitively.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

// The station's files on the host file system, confined to the home.
class PosixFiles : public Files {
 public:
  // The home must exist; it is made canonical once here.
  explicit PosixFiles(const std::string& home);

  int ReadLines(std::string_view name, std::vector<std::string>& lines) override;
  int ReadBytes(std::string_view name, std::string& bytes) override;
  int WriteLines(std::string_view name, const std::vector<std::string>& lines, Write mode) override;
  int List(std::string_view pattern, std::vector<std::string>& names) override;
  bool Exists(std::string_view name) override;
  int Remove(std::string_view name) override;
  int HostPath(std::string_view name, std::string& path) override;
  std::string LastFailure() const override { return lastFailure_; }

  const std::string& home() const { return home_; }
  // Fault injection for tests: writing fails (as on a full disk) once this
  // many more bytes have gone out; negative turns it off.
  void FailWritesAfter(long bytes) { failAfter_ = bytes; }

 private:
  // Writes all bytes or reports 57, honouring the injected fault.
  int WriteAll(int fd, const std::string& bytes);
  // Keeps the system's reason for errno and returns 57.
  int Failed(int error);

  std::string home_;
  long failAfter_ = -1;
  std::string lastFailure_;
};

}  // namespace kivo
