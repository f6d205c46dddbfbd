#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// A message entered in one piece (the web console's form) rather than at
// the prompts: the same line, number, retries and log row as one typed on
// the messages page.
struct MessageEntry {
  bool done = false;   // queued, or noted in the log (addressee LOG)
  std::string reason;  // why not, in words for the operator
  int line = 0;        // the outgoing line it became; 0 for a log note
  std::string number;  // its message number
};

// Why the addressee and text cannot go out as they are, or "" when they can.
// The addressee is a call of up to 9 letters, digits and '-' (any case),
// optionally "/XX" for a saved path; the text is 1 to 67 printable ASCII
// characters without the "|", "~" and "{" the message format keeps for itself.
std::string MessageRefusal(std::string_view to, std::string_view text);

MessageEntry QueueMessage(DecodeParts& st, Platform& p, std::string_view to, std::string_view text);

}  // namespace kivo
