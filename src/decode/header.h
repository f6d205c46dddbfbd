#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"
#include "decode/decode_result.h"
#include "decode/rcv_packet.h"

namespace kivo {

// What the header rules read besides the line: the own call and the
// operator's filters and modes.
struct HeaderView {
  std::string_view ownCall;  // the own station's 9-character key
  int directOnly = 0;
  int stationMode = 0;
  int specialMode = 0;
  int otherFilter = 0;
  std::string_view altNetDest;

  static HeaderView Of(const Settings& s, std::string_view ownCall) {
    return {ownCall, s.directOnly, s.stationMode, s.specialMode, s.otherFilter, s.altNetDest};
  }
};

// Splits and accepts the header of pkt.line: unwraps relayed ("}") headers,
// sets pkt.callLen, headerEnd, destCol and relayed, and says whether the
// line goes on, as what, or why not. Touches nothing else.
HeaderResult Parsepak(RcvPacket& pkt, const HeaderView& view);

// The destination call as the filters compare it: cut at the first
// character below "0" among its 3rd to 7th, at most 6 characters, padded to 9.
std::string DestinationKey(std::string_view line, int destCol, int headerEnd);

}  // namespace kivo
