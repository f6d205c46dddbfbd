#include "decode/special.h"

#include <cmath>
#include <string>

#include "core/morse.h"
#include "gfx/screen.h"

namespace kivo {

using text::Left;
using text::Mid;

bool SpecialPayloads(DecodeParts& st, Platform& p, const RcvPacket& pkt) {
  bool answered = false;
  const std::string_view payload = pkt.Payload();
  const double now = p.clock.Seconds();

  // Only a weather station answers the weather query, after a random delay.
  if (Left(payload, 4) == "?WX?" && st.tables.stationRecord[0].At(37) == '_') {
    answered = true;
    st.decode.wxReplyDue = now + p.host.Random() * 30;
    st.decode.wxReplyPending = true;
  }
  if (Left(payload, 4) == "!APR") {
    const std::string_view kind = Mid(payload, 5, 3);
    if (kind == "S1<" && text::Len(payload) == 22) {
      answered = true;
      st.settings.mobileSymbolSet = std::string(Mid(payload, 8, 15));
    } else if (kind == "SM>" && Mid(payload, 19, 2) == Mid(st.tables.localStamp, 3, 2)) {
      st.decode.systemMessage = std::string(payload);
      p.screen.PrintAt(12, 20, Left(payload, 61), 15);
    }
  }
  if (Left(payload, 6) == "Ping! " && std::fabs(now - st.decode.pingAnswerTime) > 10) {
    answered = true;
    st.decode.pingAnswerTime = now;
    SendCw(st, p, "V");
  }
  return answered;
}

}  // namespace kivo
