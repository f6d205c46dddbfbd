#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The number at the end of a message text, in either of its forms:
//   "Meet at 8{12345"   old form: 1-5 characters after the "{"
//   "Meet at 8{AB}CD"   reply-ack form: AB numbers this line, CD (may be
//                       absent) acknowledges the receiver's own line CD
struct MessageNumber {
  std::string_view text;     // the text before the "{" (all of it when unnumbered)
  std::string_view number;   // empty when the text carries no number
  std::string_view freeAck;  // the ack riding on a reply-ack number
  bool replyAck = false;     // the "}" shows the sender understands reply-acks
};

// Reads the number off a message text (trailing blanks ignored). A "{"
// followed by anything but a well-formed number leaves the text unnumbered.
MessageNumber ParseMessageNumber(std::string_view text);

// The number an acknowledgement names: "12", "12}" and "12} " all name 12.
std::string_view AckedNumber(std::string_view afterAck);

// The answer to a numbered message: "ack12" or, to a reply-ack number,
// "ackAB}" ("rej" instead of "ack" when it cannot be stored).
std::string AnswerText(const MessageNumber& n, std::string_view word = "ack");

// The number as an own line carries it: "{7", or "{AB}" and "{AB}CD".
std::string NumberSuffix(std::string_view number, bool replyAck, std::string_view freeAck = {});

// Reply-ack numbers of own lines: two characters, "01" to "99".
std::string ReplyAckNumber(int n);

}  // namespace kivo
