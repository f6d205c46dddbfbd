#include "decode/act_on_decoded.h"

#include "core/prompt.h"
#include "decode/nmea.h"
#include "decode/special.h"
#include "decode/status.h"

namespace kivo {

void ActOnDecoded(DecodeParts& st, Platform& p, const DecodeResult& r) {
  if (r.dgps) {
    ShowCorner(st, p, "DGPS ACTIVE ON FREQ", 11);
    if (st.settings.dgpsRelay != 0) p.serial.Write(2, r.Payload());
  }
  ActOnSpecial(st, p, r.special);
  if (r.idBeacon) ShowIdBeacon(st, p);
  ShowNmea(st, p, r.nmeaShown);
}

}  // namespace kivo
