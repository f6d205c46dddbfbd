/*
 * Keeps the web console's token in one file of the home and answers two questions about requests.
 * LoadOrMakeToken takes the stored token if the file opens, and otherwise draws random bytes,
 * writes them out as hex and creates the file. A file that opens but holds something else is
 * reported and left alone.
 */
#include "platform/web/access_token.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kivo {
namespace {

constexpr std::size_t kTokenBytes = 16;

bool WellFormed(std::string_view t) {
  if (t.size() != kTokenBytes * 2) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool ReadAll(int fd, char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace

bool LoadOrMakeToken(const std::string& home, std::string& token, std::string& whyNot) {
  const std::string path = home + "/WEBTOKEN.SYS";
  // O_NOFOLLOW makes the open fail when the name is a symbolic link, and the exclusive create
  // below then fails too.
  if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
    char text[kTokenBytes * 2] = {};
    const bool read = ReadAll(fd, text, sizeof text);
    // A token others could read is no secret: it stays the owner's alone.
    fchmod(fd, 0600);
    close(fd);
    // A short read gives an empty string, which WellFormed turns down by its length.
    token.assign(text, read ? sizeof text : 0);
    if (WellFormed(token)) return true;
    whyNot = path + " holds no access token; remove it to make a new one";
    return false;
  }
  unsigned char raw[kTokenBytes];
  const int rnd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  const bool gotRandom = rnd >= 0 && ReadAll(rnd, reinterpret_cast<char*>(raw), sizeof raw);
  if (rnd >= 0) close(rnd);
  if (!gotRandom) {
    whyNot = "cannot read /dev/urandom for an access token";
    return false;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  token.clear();
  for (unsigned char b : raw) {
    // High half first: 0xa7 gives "a7", so 16 bytes make 32 digits.
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  // O_EXCL never overwrites: a file that exists but could not be opened above ends in an error
  // here.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    whyNot = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string line = token + "\n";
  const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  if (!ok) {
    // A partly written file would be refused as malformed on the next start, so it is removed.
    unlink(path.c_str());
    whyNot = "cannot write " + path;
    return false;
  }
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

bool SameToken(std::string_view given, std::string_view expected) {
  unsigned char diff = given.size() == expected.size() ? 0 : 1;
  // The loop runs on after a mismatch, and characters missing from `given` count as zero.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char g = i < given.size() ? given[i] : '\0';
    diff |= static_cast<unsigned char>(g ^ expected[i]);
  }
  return diff == 0;
}

}  // namespace kivo
