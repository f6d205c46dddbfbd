#pragma once

#include "archive/archive_parts.h"
#include "df/df_parts.h"
#include "ui/ui_state.h"

namespace kivo {

// The state up to the keys layer. Direction finding sits beside setup and
// below the keys, on the same MapParts: its functions take DfParts.
struct UiParts : ArchiveParts, DfParts {
  UiState ui;
};

}  // namespace kivo
