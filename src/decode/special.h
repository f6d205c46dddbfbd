#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "decode/report_found.h"
#include "platform/platform.h"

namespace kivo {

// What the special payloads read besides the line.
struct SpecialView {
  bool weatherStation = false;  // the own symbol is a weather station's
  std::string_view localStamp;  // DDHHMM: "!APRSM>" is shown in its own hour only
  double now = 0;
  double pingAnswerTime = 0;  // when the last "Ping! " was answered

  static SpecialView Of(const DecodeParts& st, double now);
};

// The payloads that ask something of this station rather than report:
// "?WX?" (weather query), "!APRS1<" (mobile symbol set), "!APRSM>" (system
// message), "Ping! ".
SpecialFound ReadSpecial(std::string_view payload, const SpecialView& v);

// Takes what they ask into the station: the weather reply falls due, the
// symbol set and the system message are kept, the ping's time is noted.
void StoreSpecial(DecodeParts& st, Platform& p, const SpecialFound& f);

// Shows the system message and answers the ping.
void ActOnSpecial(DecodeParts& st, Platform& p, const SpecialFound& f);

}  // namespace kivo
