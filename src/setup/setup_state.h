#pragma once

namespace kivo {

// What the setup subsystem keeps between calls.
struct SetupState {};

}  // namespace kivo
