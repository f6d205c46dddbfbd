#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/test_station.h"

namespace kivo::test {

// A tiny file system of its own under a temporary folder, when this process
// may mount one; skip() says why not.
class TinyFileSystem {
 public:
  TinyFileSystem() {
    if (mount("kivo-test", dir_.path().c_str(), "tmpfs", 0, "size=24m") != 0) {
      skip_ = "cannot mount a small file system here (needs mount rights)";
      return;
    }
    mounted_ = true;
  }
  ~TinyFileSystem() {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;

  const std::string& skip() const { return skip_; }
  const std::string& path() const { return dir_.path(); }
  std::string home() const { return dir_.path() + "/home"; }
  // Takes every free block, as a disk filled by something else would be.
  void Fill() const {
    std::FILE* f = std::fopen((path() + "/filler").c_str(), "wb");
    if (!f) return;
    const std::string block(65536, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fclose(f);
    // The last partial blocks too.
    f = std::fopen((path() + "/filler2").c_str(), "wb");
    if (!f) return;
    while (std::fputc('x', f) != EOF && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  // Every free block but about room bytes.
  void FillBut(long room) const {
    Fill();
    const std::string filler = path() + "/filler";
    struct stat sb {};
    if (stat(filler.c_str(), &sb) != 0) return;
    if (truncate(filler.c_str(), std::max<off_t>(0, sb.st_size - room)) != 0) return;
  }
  void ReadOnly() const {
    mount("kivo-test", path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
  }

 private:
  TempDir dir_;
  std::string skip_;
  bool mounted_ = false;
};

}  // namespace kivo::test
