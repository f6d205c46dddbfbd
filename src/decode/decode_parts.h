#pragma once

#include "decode/decode_state.h"
#include "decode/messages_state.h"
#include "transmit/transmit_parts.h"

namespace kivo {

// The state up to the decoders.
struct DecodeParts : TransmitParts {
  DecodeState decode;
  MessageState messages;
};

}  // namespace kivo
