#pragma once

#include <string_view>

#include "decode/report_found.h"

namespace kivo {

// What the special payloads read besides the line.
struct SpecialView {
  bool weatherStation = false;  // the own symbol is a weather station's
  std::string_view localStamp;  // DDHHMM: "!APRSM>" is shown in its own hour only
  double now = 0;
  double pingAnswerTime = 0;  // when the last "Ping! " was answered
};

// The payloads that ask something of this station rather than report:
// "?WX?" (weather query), "!APRS1<" (mobile symbol set), "!APRSM>" (system
// message), "Ping! ".
SpecialFound ReadSpecial(std::string_view payload, const SpecialView& v);

}  // namespace kivo
