#include "station/web_messages.h"

#include <algorithm>

#include "decode/message_number.h"
#include "decode/outgoing_line.h"
#include "station/web_snapshot.h"

namespace kivo {

namespace {

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string_view StateKey(LineState s) {
  switch (s) {
    case LineState::kAcked:
      return "acked";
    case LineState::kGivenUp:
      return "gave up";
    case LineState::kWaiting:
      break;
  }
  return "waiting";
}

std::string Outgoing(const Tables& t) {
  std::string out = "[";
  const int count = std::clamp(t.outgoingCount, 0, kMessageRows - 1);
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string_view line = t.outgoingMessages[at];
    if (i > 1) out += ",";
    out += "\n{\"line\":" + std::to_string(i) + ",\"path\":" +
           JsonString(Trimmed(line.substr(0, std::min<std::size_t>(3, line.size())))) +
           ",\"to\":" + JsonString(Trimmed(line.size() > 3 ? line.substr(3, 9) : "")) +
           ",\"text\":" + JsonString(Trimmed(OutgoingText(line))) +
           ",\"number\":" + JsonString(OutgoingNumber(line)) + ",\"state\":\"" +
           std::string(StateKey(OutgoingState(line))) +
           "\",\"sends\":" + std::to_string(t.outgoingSends[at]) + "}";
  }
  return out + "]";
}

std::string Incoming(const Tables& t) {
  std::string out = "[";
  const int count = std::clamp(t.incomingCount, 0, kMessageRows - 1);
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string_view line = t.incomingMessages[at];
    const MessageNumber n = ParseMessageNumber(line.size() > 10 ? line.substr(10) : "");
    if (i > 1) out += ",";
    out += "\n{\"from\":" +
           JsonString(Trimmed(line.substr(0, std::min<std::size_t>(9, line.size())))) +
           ",\"text\":" + JsonString(Trimmed(n.text)) + ",\"number\":" + JsonString(n.number) +
           ",\"copies\":" + std::to_string(static_cast<int>(t.incomingDupCount[at])) + "}";
  }
  return out + "]";
}

std::string Traffic(const Tables& t) {
  std::string out = "[";
  const int count = std::clamp(t.trafficCount, 0, kTrafficRows - 1);
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += ",";
    out += "\n" + JsonString(Trimmed(t.trafficLog[static_cast<std::size_t>(i)].view()));
  }
  return out + "]";
}

}  // namespace

std::string MessagesJson(const State& st) {
  const Tables& t = st.tables;
  return "{\"own\":" + JsonString(Trimmed(t.stationRecord[0].Get(1, 9))) +
         ",\"outgoing\":" + Outgoing(t) + ",\n\"incoming\":" + Incoming(t) +
         ",\n\"all\":" + Traffic(t) + "}\n";
}

}  // namespace kivo
