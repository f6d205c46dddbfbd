#pragma once

#include "decode/decode_parts.h"
#include "decode/report_found.h"
#include "decode/special_read.h"
#include "platform/platform.h"

namespace kivo {

// What the special payloads' reader needs of the station.
SpecialView SpecialViewOf(const DecodeParts& st, double now);

// Takes what they ask into the station: the weather reply falls due, the
// symbol set and the system message are kept, the ping's time is noted.
void StoreSpecial(DecodeParts& st, Platform& p, const SpecialFound& f);

// Shows the system message and answers the ping.
void ActOnSpecial(DecodeParts& st, Platform& p, const SpecialFound& f);

}  // namespace kivo
