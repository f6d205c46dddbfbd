#pragma once

namespace kivo {

// What the df subsystem keeps between calls.
struct DfState {};

}  // namespace kivo
