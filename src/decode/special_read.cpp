#include "decode/special_read.h"

#include <cmath>
#include <string>

#include "text/text.h"

namespace kivo {

using text::Left;
using text::Mid;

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

}  // namespace kivo
