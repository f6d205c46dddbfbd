#include "decode/nmea.h"

namespace kivo {

// TODO(NMEA decoder): decode the sentence; until then only tagged.
void DecodeNmea(State& st, Platform& /*p*/, RcvPacket& /*pkt*/) {
  st.handover.dispositionTag = "GPS:";
}

}  // namespace kivo
