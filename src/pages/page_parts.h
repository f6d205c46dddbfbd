#pragma once

#include "pages/page_state.h"
#include "setup/setup_parts.h"

namespace kivo {

// The state up to the pages layer.
struct PageParts : SetupParts {
  PageState pages;
};

}  // namespace kivo
