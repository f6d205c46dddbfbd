#pragma once

#include "ui/ui_parts.h"

namespace kivo {

// The whole station: owned by main or a test, passed by reference. Each
// layer's functions take the part at their own layer (core/core_parts.h up to
// ui/ui_parts.h), which holds that layer's state and the layers' below.
struct State : UiParts {};

}  // namespace kivo
