#pragma once

#include "decode/decode_parts.h"
#include "symbols/symbol_state.h"

namespace kivo {

// The state up to the symbols layer.
struct SymbolParts : DecodeParts {
  SymbolState symbols;
};

}  // namespace kivo
