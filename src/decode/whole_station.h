#pragma once

#include "station/state.h"

namespace kivo {

// The message pages and the keys' calls into the decoders, which still take
// the whole station: the part a page or a key holds is always a whole
// station's in the program.
inline State& WholeStation(PageParts& st) {
  return static_cast<State&>(st);
}

}  // namespace kivo
