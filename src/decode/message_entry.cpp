#include "decode/message_entry.h"

#include <algorithm>

#include "core/station_table.h"
#include "decode/message_pages.h"
#include "decode/outgoing.h"
#include "decode/outgoing_line.h"
#include "text/text.h"

namespace kivo {

namespace {

constexpr std::size_t kMaxText = 67;

bool CallCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool Alnum(char c) {
  return CallCharacter(c) && c != '-';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string MessageRefusal(std::string_view to, std::string_view text) {
  to = Trimmed(to);
  std::string_view call = to;
  if (const std::size_t slash = to.find('/'); slash != std::string_view::npos) {
    call = to.substr(0, slash);
    const std::string_view path = to.substr(slash + 1);
    if (path.size() != 2 || !Alnum(path[0]) || !Alnum(path[1]))
      return "a saved path after \"/\" is two letters or digits";
  }
  if (call.empty()) return "no addressee";
  if (call.size() > 9) return "the addressee has more than 9 characters";
  for (const char c : call)
    if (!CallCharacter(c)) return "the addressee may hold only letters, digits and \"-\"";
  if (Trimmed(text).empty()) return "no text";
  if (text.size() > kMaxText) return "the text has more than 67 characters";
  for (const char c : text) {
    if (c < 32 || c > 126) return "the text may hold only printable ASCII characters";
    if (c == '|' || c == '~' || c == '{') return "the text may not hold \"|\", \"~\" or \"{\"";
  }
  return {};
}

MessageEntry QueueMessage(DecodeParts& st, Platform& p, std::string_view to,
                          std::string_view text) {
  MessageEntry e;
  e.reason = MessageRefusal(to, text);
  if (!e.reason.empty()) return e;
  if (st.settings.locked != 0) {
    e.reason = "the station is locked";
    return e;
  }
  to = Trimmed(to);
  std::string prefix = "To ";
  if (const std::size_t slash = to.find('/'); slash != std::string_view::npos) {
    prefix = text::UpperText(to.substr(slash + 1)) + " ";
    to = to.substr(0, slash);
  }
  const std::string addressee = text::PadTo(text::UpperText(to), 9);
  Tables& t = st.tables;
  if (addressee == "LOG      ") {
    AddTraffic(st, p, "LOG NOTE: " + t.localStamp + ":" + std::string(text));
    e.done = true;
    return e;
  }
  if (st.settings.stationMode == -1 && !text::StartsWith(addressee, "BLN")) {
    e.reason = "the station is a slave: only bulletins go out";
    return e;
  }
  if (!MakeRoomForOutgoing(st, p)) {
    e.reason = "the message list is full";
    return e;
  }
  const int n = std::max(0, t.outgoingCount) + 1;
  t.outgoingCount = n;
  StoreOutgoing(st, p, n, prefix, addressee, std::string(text));
  e.done = true;
  e.line = n;
  e.number = std::string(OutgoingNumber(t.outgoingMessages[static_cast<std::size_t>(n)]));
  // A station showing its messages shows the new line; any other page stays.
  if (st.screen.currentPage == "READ" && !st.screen.textScreen) ShowReadPage(st, p);
  return e;
}

}  // namespace kivo
