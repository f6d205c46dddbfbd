/*
 * Maps DOS-style names onto files below one home folder and reads, writes, lists and removes them
 * there. A name passes through ResolveDosName, which walks down from the home one element at a
 * time and fills a Resolved that the calling method then acts on. List resolves only the folder
 * part this way and matches the rest as a wildcard. ReadLines and WriteLines convert between line
 * vectors and file bytes, with CRLF endings on output. A system error while writing leaves its
 * reason in lastFailure_, which the next WriteLines clears.
 */
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace kivo {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is defined only for unsigned char values and EOF, so bytes above 127 need the cast
    // where char is signed.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Empty elements vanish: "\A\\B/" gives A and B, so a leading, doubled or trailing separator
// leaves no trace.
std::vector<std::string> SplitName(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The entry of a folder matching a name case-insensitively; an exact match
// first, else the first in sorted order, so the choice is stable.
bool FindEntry(const std::string& dir, const std::string& want, std::string& found) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> matches;
  bool exact = false;
  // The scan goes on after a case-insensitive hit, because readdir promises no order and the exact
  // spelling may still come.
  while (dirent* e = readdir(d)) {
    const std::string_view n = e->d_name;
    if (n == want) exact = true;
    if (SameNoCase(n, want)) matches.emplace_back(n);
  }
  closedir(d);
  if (exact) {
    found = want;
    return true;
  }
  if (matches.empty()) return false;
  // Sorting is by byte, so uppercase comes before lowercase: for README.TXT, a folder with
  // readme.txt and ReadMe.txt gives ReadMe.txt.
  std::sort(matches.begin(), matches.end());
  found = matches.front();
  return true;
}

// The character after the home must be a slash; a bare prefix test would take /data/home2 as lying
// inside /data/home.
bool Inside(const std::string& home, const std::string& path) {
  return path == home || (path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
                          path[home.size()] == '/');
}

// A link is followed only when it stays in the home.
int CheckLink(const std::string& home, const std::string& path) {
  // lstat looks at the link itself, where stat would follow it; anything that is not a link passes
  // without the costlier realpath.
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return err::kNone;
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return err::kBadFileName;  // dangling
  return Inside(home, real) ? err::kNone : err::kBadFileName;
}

}  // namespace

// Each element is looked up on disk, so the path is built from the spelling found there, not the
// one asked for. Success does not mean the file exists: callers must look at out.exists.
int ResolveDosName(const std::string& home, std::string_view name, Resolved& out) {
  out = Resolved{};
  if (name.empty() || name.size() > 4096) return err::kBadFileName;
  // The system calls take C strings, so an embedded NUL would silently cut the path short.
  if (name.find('\0') != std::string_view::npos) return err::kBadFileName;
  if (name.front() == '/') return err::kBadFileName;  // a host path, not a station name
  if (name.size() >= 2 && name[1] == ':') return err::kBadFileName;  // a DOS drive
  std::vector<std::string> parts = SplitName(name);
  parts.erase(std::remove(parts.begin(), parts.end(), "."), parts.end());
  // A name made only of separators and dots, such as "\" or ".", names no file; List handles the
  // root folder itself for this reason.
  if (parts.empty()) return err::kBadFileName;
  std::string path = home;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "..") return err::kBadFileName;
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 32) return err::kBadFileName;
    }
    const bool last = i + 1 == parts.size();
    std::string found;
    if (!FindEntry(path, part, found)) {
      // Only the last element may be missing. WriteLines relies on this to create files: for
      // "sub\NEW.TXT" with a folder Sub on disk, the path ends in Sub/NEW.TXT, keeping the
      // caller's case for the new part.
      if (!last) return err::kPathNotFound;
      out.path = path + "/" + part;
      return err::kNone;
    }
    path += "/" + found;
    // Checking at every step, before the next FindEntry opens the path, keeps the walk from going
    // through a link that leads out of the home.
    if (const int rc = CheckLink(home, path)) return rc;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return last ? err::kNone : err::kPathNotFound;
    // A plain file in the middle of a name gives the same error as a missing folder.
    if (!last && !S_ISDIR(st.st_mode)) return err::kPathNotFound;
    if (last) {
      out.exists = true;
      out.isDirectory = S_ISDIR(st.st_mode);
    }
  }
  out.path = path;
  return err::kNone;
}

// A "?" takes exactly one character and a "*" any run, even an empty one. The whole name must be
// used up for a match.
bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative glob with backtracking over the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || std::toupper(static_cast<unsigned char>(pattern[p])) ==
                                  std::toupper(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Let the last star swallow one more character and try the rest again. With "*.BK" on
      // "A.B.BK", the try at the first dot fails on the second one, mark moves on, and the try at
      // the second dot succeeds.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
  // Stars and dots left over in the pattern were skipped above, so "MAPLIST.*" also matches a
  // plain "MAPLIST".
  return p == pattern.size();
}

PosixFiles::PosixFiles(const std::string& home) {
  char real[PATH_MAX];
  // CheckLink compares realpath results with home_, so home_ must be in the same form, or links
  // that stay inside would be refused. If realpath fails, the path is kept as given.
  home_ = realpath(home.c_str(), real) ? std::string(real) : home;
}

int PosixFiles::ReadBytes(std::string_view name, std::string& bytes) {
  bytes.clear();
  Resolved r;
  if (const int rc = ResolveDosName(home_, name, r)) return rc;
  if (!r.exists || r.isDirectory) return err::kFileNotFound;
  const int fd = open(r.path.c_str(), O_RDONLY | O_CLOEXEC);
  // The file can vanish between the lookup and the open; that still counts as not found, while
  // other causes are device errors.
  if (fd < 0) return errno == ENOENT ? err::kFileNotFound : err::kDeviceIo;
  char buf[65536];
  for (;;) {
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      // A failed read hands back nothing rather than the part read so far.
      bytes.clear();
      return err::kDeviceIo;
    }
    if (got == 0) break;
    bytes.append(buf, static_cast<size_t>(got));
  }
  close(fd);
  return err::kNone;
}

int PosixFiles::ReadLines(std::string_view name, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (const int rc = ReadBytes(name, bytes)) return rc;
  // A DOS end-of-file mark ends the text.
  if (const size_t eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
  size_t start = 0;
  // A final newline does not add an empty line: "A\r\nB\r\n" and "A\r\nB" both give A and B.
  // Without a newline at the end, end + 1 passes the size and stops the loop.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return err::kNone;
}

int PosixFiles::Failed(int error) {
  lastFailure_ = std::strerror(error);
  return err::kDeviceIo;
}

// Loops because write may take fewer bytes than asked. With failAfter_ at 10 and 25 bytes to
// write, at most 10 go out and then the call fails; a limit of 0 fails any non-empty write before
// it starts.
int PosixFiles::WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    bool fail = false;
    if (failAfter_ >= 0 && chunk > static_cast<size_t>(failAfter_)) {
      chunk = static_cast<size_t>(failAfter_);
      fail = true;
    }
    if (chunk > 0) {
      const ssize_t put = write(fd, bytes.data() + done, chunk);
      if (put < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno, so a full disk is reported in its place.
      if (put <= 0) return Failed(put < 0 ? errno : ENOSPC);
      done += static_cast<size_t>(put);
      if (failAfter_ >= 0) failAfter_ -= put;
    }
    if (fail) return Failed(ENOSPC);  // the injected fault stands for a full disk
  }
  return err::kNone;
}

int PosixFiles::WriteLines(std::string_view name, const std::vector<std::string>& lines,
                           Write mode) {
  lastFailure_.clear();
  Resolved r;
  if (const int rc = ResolveDosName(home_, name, r)) return rc;
  if (r.isDirectory) return err::kBadFileName;
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (mode == Write::kAppend) {
    const int fd = open(r.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(errno);
    int rc = WriteAll(fd, bytes);
    // Close can report a late write error, but an earlier failure keeps its own reason.
    if (close(fd) != 0 && rc == 0) rc = Failed(errno);
    return rc;
  }
  // Replace: a temporary beside the file, flushed to disk, renamed over it.
  const size_t slash = r.path.rfind('/');
  const std::string dir = r.path.substr(0, slash);
  // The temporary shares the folder, since rename cannot cross file systems. List skips names
  // containing ".kivo-", so the two must change together.
  std::string temp = r.path + ".kivo-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Failed(errno);
  struct stat old {};
  // mkstemp creates the file for its owner only. A plain replace therefore copies the old file's
  // permission bits, or uses 0644 for a new file.
  if (mode == Write::kReplacePrivate) {
    fchmod(fd, 0600);
  } else {
    fchmod(fd, stat(r.path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  }
  int rc = WriteAll(fd, bytes);
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (rc == 0 && fsync(fd) != 0) rc = Failed(errno);
  if (close(fd) != 0 && rc == 0) rc = Failed(errno);
  if (rc == 0 && rename(temp.c_str(), r.path.c_str()) != 0) rc = Failed(errno);
  // Until the rename succeeds the old file is untouched, so a failure only has to remove the
  // temporary.
  if (rc != 0) {
    unlink(temp.c_str());
    return rc;
  }
  // Flushing the folder makes the rename itself last through a crash. The new content is already
  // in place, so the result stays a success.
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return err::kNone;
}

int PosixFiles::List(std::string_view pattern, std::vector<std::string>& names) {
  names.clear();
  // "SUB\*.BK" splits into folder SUB and mask *.BK; without a separator the whole pattern is the
  // mask and the home is listed.
  const size_t cut = pattern.find_last_of("\\/");
  const std::string_view folder =
      cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut);
  const std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::string dir = home_;
  if (!folder.empty() && folder != "\\" && folder != "/") {
    Resolved r;
    if (const int rc = ResolveDosName(home_, folder, r)) return rc;
    if (!r.exists || !r.isDirectory) return err::kPathNotFound;
    dir = r.path;
  } else if (!folder.empty() && folder.front() == '/') {
    return err::kBadFileName;
  }
  if (mask.empty()) return err::kBadFileName;
  DIR* d = opendir(dir.c_str());
  if (!d) return err::kPathNotFound;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (n.find(".kivo-") != std::string::npos) continue;  // a replace in progress
    struct stat st {};
    // Folders, devices and entries that vanish during the scan are left out.
    if (stat((dir + "/" + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (DosWildcardMatch(mask, n)) names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  // No match is an error for the caller, not an empty success.
  return names.empty() ? err::kFileNotFound : err::kNone;
}

// True for a folder as well; a name that cannot be resolved simply does not exist.
bool PosixFiles::Exists(std::string_view name) {
  Resolved r;
  return ResolveDosName(home_, name, r) == 0 && r.exists;
}

int PosixFiles::Remove(std::string_view name) {
  Resolved r;
  if (const int rc = ResolveDosName(home_, name, r)) return rc;
  // Folders are never removed; they are reported as a missing file.
  if (!r.exists || r.isDirectory) return err::kFileNotFound;
  return unlink(r.path.c_str()) == 0 ? err::kNone : err::kDeviceIo;
}

// Succeeds for a file that does not exist yet, as long as its folder does.
int PosixFiles::HostPath(std::string_view name, std::string& path) {
  Resolved r;
  if (const int rc = ResolveDosName(home_, name, r)) return rc;
  path = r.path;
  return err::kNone;
}

}  // namespace kivo
