#pragma once

#include "core/state.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// Raw weather-station data ("#", "*", "!!", "$ULT" forms); the data start
// skip columns after the header colon. Sets st.handover.parseResult to 0.
void DecodeRawWeather(State& st, Platform& p, RcvPacket& pkt, int skip);

// A positionless weather report ("_" + time + data) of row currentStation.
void DecodePositionlessWeather(State& st, Platform& p, RcvPacket& pkt);

// The watched weather station (wxWatchRow) has just reported.
void WxWatchReport(State& st, Platform& p);

}  // namespace kivo
