#pragma once

namespace kivo {

// What the ui subsystem keeps between calls.
struct UiState {};

}  // namespace kivo
