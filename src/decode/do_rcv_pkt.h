#pragma once

#include <string_view>

#include "decode/decode_parts.h"
#include "decode/decode_result.h"
#include "platform/platform.h"

namespace kivo {

// Decodes one received monitor line (source>dest,path:payload). The result
// says what it was, the row it belongs to and the position record for the
// store step (also left in st.handover for StorePosition), the stage it
// reached and why nothing was stored when nothing was.
DecodeResult DoRcvPkt(DecodeParts& st, Platform& p, std::string_view line);

}  // namespace kivo
