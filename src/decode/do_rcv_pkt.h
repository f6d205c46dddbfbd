#pragma once

#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Decodes one received monitor line (source>dest,path:payload) into the
// tables. A position is left in st.handover.newPositText with positReady
// set, for StorePosition; st.handover.dispositionTag names the stage the
// line reached.
void DoRcvPkt(State& st, Platform& p, std::string_view line);

}  // namespace kivo
