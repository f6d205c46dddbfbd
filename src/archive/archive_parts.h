#pragma once

#include "archive/archive_state.h"
#include "files/files_parts.h"

namespace kivo {

// The state up to the archive.
struct ArchiveParts : FilesParts {
  ArchiveState archive;
};

}  // namespace kivo
