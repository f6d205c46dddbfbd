#include "platform/home.h"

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
#include <ctime>
#include <vector>

#include "platform/errors.h"
#include "text/text.h"

namespace kivo {
namespace {

bool IsDir(const std::string& p) {
  // stat follows symbolic links, so a link to a folder counts as a folder.
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p.
int MakeDirs(const std::string& path, std::string& whyNot) {
  std::string sofar;
  size_t pos = 0;
  // Tries each prefix that ends at a slash, then the whole path: "/a/b" gives "", "/a" and "/a/b".
  // The empty prefix before a leading slash is skipped.
  while (pos <= path.size()) {
    const size_t slash = path.find('/', pos);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    sofar = path.substr(0, end);
    if (!sofar.empty() && !IsDir(sofar) && mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) {
      whyNot = "cannot create " + sofar + ": " + std::strerror(errno);
      return errno == ENOENT ? err::kPathNotFound : err::kDeviceIo;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  // EEXIST is let through above, and it also comes back when a plain file has the name, so the
  // result is checked here.
  if (!IsDir(path)) {
    whyNot = path + " is not a folder";
    return err::kPathNotFound;
  }
  return err::kNone;
}

// A folder that cannot be opened gives an empty list. Sorting makes Match choose the same entry
// each time when several names differ only in case.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of dir whose name matches case-insensitively, or "".
std::string Match(const std::string& dir, const std::string& name) {
  const std::string want = text::UpperText(name);
  for (const std::string& n : Entries(dir)) {
    if (text::UpperText(n) == want) return n;
  }
  return {};
}

int CopyFile(const std::string& from, const std::string& to, std::string& whyNot) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    whyNot = "cannot read " + from + ": " + std::strerror(errno);
    return err::kDeviceIo;
  }
  // O_EXCL: never overwrite what is there, even if it appeared meanwhile.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    close(in);
    if (errno == EEXIST) return err::kNone;
    whyNot = "cannot write " + to + ": " + std::strerror(errno);
    return err::kDeviceIo;
  }
  char buf[65536];
  int rc = err::kNone;
  for (;;) {
    const ssize_t got = read(in, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) rc = err::kDeviceIo;
      break;
    }
    if (write(out, buf, static_cast<size_t>(got)) != got) {
      rc = err::kDeviceIo;
      break;
    }
  }
  close(in);
  // close can be the first call to report a failed write, so its result counts too.
  if (close(out) != 0) rc = err::kDeviceIo;
  if (rc != 0) {
    // A partial copy must go: the next run would find the name taken and never copy the file
    // again.
    unlink(to.c_str());
    whyNot = "cannot copy " + from + " to " + to;
  }
  return rc;
}

int Seed(const std::string& from, const std::string& to, std::string& whyNot) {
  for (const std::string& n : Entries(from)) {
    if (n[0] == '.') continue;  // .gitkeep and friends
    // The web console's page is built into the program and the service unit
    // is the operator's to install: neither belongs in a station's home.
    if (n == "web" || n == "kivo.service") continue;
    const std::string src = from + "/" + n;
    // The home's own spelling is used from here on. If it has "system" and the data has "SYSTEM",
    // the files are seeded into "system" and no second folder appears.
    std::string have = Match(to, n);
    if (IsDir(src)) {
      if (have.empty()) {
        have = n;
        if (mkdir((to + "/" + n).c_str(), 0755) != 0 && errno != EEXIST) {
          whyNot = "cannot create " + to + "/" + n + ": " + std::strerror(errno);
          return err::kDeviceIo;
        }
      }
      // The home has something other than a folder under this name; it is kept, and the data
      // folder's contents are skipped.
      if (!IsDir(to + "/" + have)) continue;
      if (const int rc = Seed(src, to + "/" + have, whyNot)) return rc;
    } else if (have.empty()) {
      if (const int rc = CopyFile(src, to + "/" + n, whyNot)) return rc;
    }
  }
  return err::kNone;
}

// e.g. "BACKUP.BK.kivo-Ab3xYz": what a replace leaves when it is killed
// between writing its temporary and renaming it.
bool TemporaryName(const std::string& n) {
  const size_t at = n.rfind(".kivo-");
  return at != std::string::npos && at > 0 && n.size() == at + 12;
}

void RemoveTemporaries(const std::string& dir, std::time_t before, int depth, StaleFiles& out) {
  for (const std::string& n : Entries(dir)) {
    const std::string path = dir + "/" + n;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth > 0) RemoveTemporaries(path, before, depth - 1, out);
    } else if (S_ISREG(st.st_mode) && TemporaryName(n) && st.st_mtime < before &&
               unlink(path.c_str()) == 0) {
      ++out.files;
      out.bytes += static_cast<long long>(st.st_size);
    }
  }
}

}  // namespace

StaleFiles RemoveStaleTemporaries(const std::string& home, std::time_t now) {
  StaleFiles out;
  // A save in flight takes well under a minute; only older ones are left over.
  RemoveTemporaries(home, now - 60, 4, out);
  return out;
}

std::string ChooseHome(const std::string& option) {
  if (!option.empty()) return option;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("KIVO_HOME"); env && *env) return env;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/kivo";
}

std::string InstallDataDir() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    // readlink adds no terminating zero, so the string is built from the returned length.
    std::string dir(exe, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));
    const std::string installed = dir + "/../share/kivo";
    // Requiring SYSTEM inside keeps an unrelated or empty share/kivo from being taken for the
    // installed data.
    if (IsDir(installed + "/SYSTEM")) return installed;
  }
  return KIVO_DATA_DIR;
}

int PrepareHome(const std::string& home, const std::string& dataDir, std::string& whyNot) {
  if (home.empty()) {
    whyNot = "no station home given";
    return err::kBadFileName;
  }
  if (const int rc = MakeDirs(home, whyNot)) return rc;
  for (const char* folder : kHomeFolders) {
    // A home that already has "logs" gets no "LOGS" beside it.
    if (!Match(home, folder).empty()) continue;
    if (mkdir((home + "/" + folder).c_str(), 0755) != 0 && errno != EEXIST) {
      whyNot = "cannot create " + home + "/" + folder + ": " + std::strerror(errno);
      return err::kDeviceIo;
    }
  }
  if (dataDir.empty() || !IsDir(dataDir)) return err::kNone;  // nothing to seed from
  return Seed(dataDir, home, whyNot);
}

}  // namespace kivo
