#include "decode/message.h"

namespace kivo {

// TODO(message decoder): store, show and acknowledge; until then only tagged.
void DecodeMessage(State& st, Platform& /*p*/, RcvPacket& /*pkt*/) {
  st.handover.dispositionTag = "Msg:";
}

}  // namespace kivo
