#include "decode/message_number.h"

namespace kivo {

namespace {

constexpr std::size_t kMaxNumber = 5;  // characters of a message number

bool NumberChars(std::string_view s) {
  for (char c : s) {
    if (c <= ' ' || c > '~' || c == '{' || c == '}') return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

MessageNumber ParseMessageNumber(std::string_view text) {
  MessageNumber out;
  text = TrimBlanks(text);
  out.text = text;
  const std::size_t brace = text.rfind('{');
  if (brace == std::string_view::npos) return out;
  const std::string_view tail = text.substr(brace + 1);
  const std::size_t close = tail.find('}');
  if (close == std::string_view::npos) {
    // e.g. Meet at 8{12345
    if (tail.empty() || tail.size() > kMaxNumber || !NumberChars(tail)) return out;
    out.number = tail;
  } else {
    // e.g. Meet at 8{AB}CD
    const std::string_view number = tail.substr(0, close);
    const std::string_view ack = tail.substr(close + 1);
    if (number.empty() || number.size() > kMaxNumber || !NumberChars(number)) return out;
    if (ack.size() > kMaxNumber || !NumberChars(ack)) return out;
    out.number = number;
    out.freeAck = ack;
    out.replyAck = true;
  }
  out.text = text.substr(0, brace);
  return out;
}

std::string_view AckedNumber(std::string_view afterAck) {
  afterAck = TrimBlanks(afterAck);
  return afterAck.substr(0, afterAck.find('}'));
}

std::string AnswerText(const MessageNumber& n, std::string_view word) {
  std::string out(word);
  out += n.number;
  if (n.replyAck) out += '}';
  return out;
}

std::string NumberSuffix(std::string_view number, bool replyAck, std::string_view freeAck) {
  std::string out = "{" + std::string(number);
  if (replyAck) out += "}" + std::string(freeAck);
  return out;
}

std::string ReplyAckNumber(int n) {
  n = ((n % 100) + 100) % 100;
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace kivo
