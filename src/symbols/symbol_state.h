#pragma once

namespace kivo {

// What the symbols subsystem keeps between calls.
struct SymbolState {};

}  // namespace kivo
