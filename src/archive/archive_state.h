#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kivo {

class Archive;

// The station's archive while it runs (none when it is turned off), and what
// it did, kept after it closed.
struct ArchiveState {
  std::shared_ptr<Archive> archive;
  std::string hostPath;  // ARCHIVE.DB in the home, for the readers
  int64_t written = 0;
  int64_t missed = 0;
  std::string lastNotice;
};

}  // namespace kivo
