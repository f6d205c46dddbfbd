#include "decode/outgoing_line.h"

#include "decode/message_number.h"

namespace kivo {

namespace {

constexpr std::size_t kMarkAt = 12;  // column 13, 0-based

std::string_view Tail(std::string_view line) {
  return line.size() > kMarkAt + 1 ? line.substr(kMarkAt + 1) : std::string_view{};
}

}  // namespace

LineState OutgoingState(std::string_view line) {
  if (line.size() <= kMarkAt) return LineState::kWaiting;
  switch (line[kMarkAt]) {
    case '*':
      return LineState::kAcked;  // also the old "*ACK* " over the text
    case '!':
      return LineState::kGivenUp;
    default:
      return LineState::kWaiting;
  }
}

void MarkOutgoing(std::string& line, LineState state) {
  if (line.size() <= kMarkAt) line.resize(kMarkAt + 1, ' ');
  line[kMarkAt] = state == LineState::kAcked ? '*' : state == LineState::kGivenUp ? '!' : ':';
}

std::string_view StateWord(LineState state) {
  switch (state) {
    case LineState::kAcked:
      return "*ACK*";
    case LineState::kGivenUp:
      return "gave up";
    case LineState::kWaiting:
      break;
  }
  return "waiting";
}

std::string_view OutgoingNumber(std::string_view line) {
  return ParseMessageNumber(Tail(line)).number;
}

bool ReplyAckLine(std::string_view line) {
  return ParseMessageNumber(Tail(line)).replyAck;
}

std::string_view OutgoingText(std::string_view line) {
  return ParseMessageNumber(Tail(line)).text;
}

}  // namespace kivo
