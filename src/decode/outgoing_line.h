#pragma once

#include <string>
#include <string_view>

namespace kivo {

// An own outgoing line: route prefix (1-3), addressee (4-12), a state mark
// (13), the text from 14 and its number at the end:
//   "To N3CHAT   :Hello there{3"     waiting for its acknowledgement
//   "To N3CHAT   *Hello there{AB}"   acknowledged, the whole text kept
//   "To N3CHAT   !Hello there{AB}"   given up after its last retry
// Lines stored before the mark existed had "*ACK* " written over columns
// 13-18; they read as acknowledged and stay as they are.
enum class LineState { kWaiting, kAcked, kGivenUp };

// The longest line: prefix, addressee, mark, 67 characters of text and "{AB}".
inline constexpr std::size_t kOutgoingLineMax = 84;

LineState OutgoingState(std::string_view line);
// Sets column 13 to the state's mark (a short line is padded out to it).
void MarkOutgoing(std::string& line, LineState state);

// The state in words, as the messages page shows it.
std::string_view StateWord(LineState state);

// The number the line ends in ("3" for "{3", "AB" for "{AB}"), and whether
// it is a reply-ack number.
std::string_view OutgoingNumber(std::string_view line);
bool ReplyAckLine(std::string_view line);

// The text (columns 14 on) without the number.
std::string_view OutgoingText(std::string_view line);

}  // namespace kivo
