#include "decode/special.h"

#include <cmath>
#include <string>

#include "core/morse.h"
#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

using text::Left;
using text::Mid;

SpecialView SpecialView::Of(const DecodeParts& st, double now) {
  return {st.tables.stationRecord[0].At(37) == '_', st.tables.localStamp, now,
          st.decode.pingAnswerTime};
}

SpecialFound ReadSpecial(std::string_view payload, const SpecialView& v) {
  SpecialFound f;
  // Only a weather station answers the weather query.
  f.weatherQuery = Left(payload, 4) == "?WX?" && v.weatherStation;
  if (Left(payload, 4) == "!APR") {
    const std::string_view kind = Mid(payload, 5, 3);
    if (kind == "S1<" && text::Len(payload) == 22) {
      f.mobileSymbols = true;
      f.symbols = std::string(Mid(payload, 8, 15));
    } else if (kind == "SM>" && Mid(payload, 19, 2) == Mid(v.localStamp, 3, 2)) {
      f.systemMessage = true;
      f.message = std::string(payload);
    }
  }
  f.ping = Left(payload, 6) == "Ping! " && std::fabs(v.now - v.pingAnswerTime) > 10;
  return f;
}

void StoreSpecial(DecodeParts& st, Platform& p, const SpecialFound& f) {
  const double now = p.clock.Seconds();
  if (f.weatherQuery) {
    st.decode.wxReplyDue = now + p.host.Random() * 30;
    st.decode.wxReplyPending = true;
  }
  if (f.mobileSymbols) st.settings.mobileSymbolSet = f.symbols;
  if (f.systemMessage) st.decode.systemMessage = f.message;
  if (f.ping) st.decode.pingAnswerTime = now;
}

void ActOnSpecial(DecodeParts& st, Platform& p, const SpecialFound& f) {
  if (f.systemMessage) p.screen.PrintAt(12, 20, Left(f.message, 61), 15);
  if (f.ping) SendCw(st, p, "V");
}

}  // namespace kivo
