#pragma once

#include "archive/archive_parts.h"
#include "df/df_state.h"
#include "ui/ui_state.h"

namespace kivo {

// The state up to the keys layer. Direction finding sits beside setup and
// below the keys: its functions take MapParts and the DfState.
struct UiParts : ArchiveParts {
  DfState df;
  UiState ui;
};

}  // namespace kivo
