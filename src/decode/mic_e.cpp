#include "decode/mic_e.h"

namespace kivo {

// TODO(Mic-E decoder): decode the destination and payload; until then the
// packet goes on undecoded and ends in the sender's status row.
void DecodeMicE(State& st, Platform& /*p*/, RcvPacket& /*pkt*/, std::string_view /*dest*/) {
  st.decode.micEText.clear();
}

}  // namespace kivo
