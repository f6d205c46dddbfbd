#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace kivo {

// How long and how large the archive grows.
struct ArchiveSettings {
  int days = 30;  // 0: the archive is off
  int64_t maxBytes = 1024LL * 1024 * 1024;
};

// "archive_days=N" (0 to 3650, 0 turns the archive off) and "archive_mb=N"
// (1 to 1000000) in SYSTEM/KIVO.INI; a value out of range is left and why says so.
ArchiveSettings ReadArchiveSettings(Files& files, std::string& why);

}  // namespace kivo
