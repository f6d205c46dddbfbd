#include "decode/weather.h"

namespace kivo {

// TODO(weather decoder): decode the station data; until then only tagged.
void DecodeRawWeather(State& st, Platform& /*p*/, RcvPacket& /*pkt*/, int /*skip*/) {
  st.handover.dispositionTag = "WX:";
  st.handover.parseResult = 0;
}

// TODO(weather decoder): store the report; until then only tagged.
void DecodePositionlessWeather(State& st, Platform& /*p*/, RcvPacket& /*pkt*/) {
  st.handover.dispositionTag = "WX:";
}

// TODO(weather decoder): the top-line weather summary.
void WxWatchReport(State& /*st*/, Platform& /*p*/) {}

}  // namespace kivo
