#include "decode/special.h"

#include "core/morse.h"
#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

SpecialView SpecialViewOf(const DecodeParts& st, double now) {
  return {st.tables.stationRecord[0].At(37) == '_', st.tables.localStamp, now,
          st.decode.pingAnswerTime};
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
  if (f.systemMessage) p.screen.PrintAt(12, 20, text::Left(f.message, 61), 15);
  if (f.ping) SendCw(st, p, "V");
}

}  // namespace kivo
