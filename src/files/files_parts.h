#pragma once

#include "files/files_state.h"
#include "pages/page_parts.h"

namespace kivo {

// The state up to the files layer.
struct FilesParts : PageParts {
  FilesState files;
};

}  // namespace kivo
