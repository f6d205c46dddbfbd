#pragma once

#include "decode/decode_parts.h"
#include "decode/decode_result.h"
#include "platform/platform.h"

namespace kivo {

// What a decoded line leaves to show and do once it is stored, in the order
// the decoders met it: the DGPS corner and its relay, the special payloads'
// answers, the ID beacon's box, what a GPS sentence's store left.
void ActOnDecoded(DecodeParts& st, Platform& p, const DecodeResult& r);

}  // namespace kivo
