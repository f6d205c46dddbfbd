#include "decode/outgoing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/bulletin.h"
#include "decode/message_number.h"
#include "decode/message_pages.h"
#include "decode/outgoing_line.h"
#include "gfx/screen.h"
#include "text/text.h"
#include "transmit/next_tx_time.h"
#include "transmit/send_pkt.h"

namespace kivo {

using text::From;
using text::Left;
using text::Len;
using text::Mid;
using text::PadTo;
using text::TrimRight;
using text::UpperText;

namespace {

constexpr int kScreenLines = 22;  // outgoing plus incoming lines the messages page holds
// Transmissions of a line before it is given up: the growing schedule and
// then some two hours at its ceiling, for paths that need persistence.
constexpr int kMaxSends = 16;

// Message rows are numbered from 1, so the highest usable one is kMessageRows - 1.
int Clamp(int count) {
  return std::clamp(count, 0, kMessageRows - 1);
}

// Acknowledged or given up: never sent again, and the first to go when room is needed.
bool Finished(std::string_view line) {
  return OutgoingState(line) != LineState::kWaiting;
}

void BlankRow(DecodeParts& st, Platform& p, int row) {
  if (row >= 1 && !st.screen.textScreen) p.screen.PrintAt(row, 1, std::string(80, ' '), 15);
}

// The top row of the two lists on the messages page.
int ListTop(const DecodeParts& st) {
  return st.screen.textRows - 2 - Clamp(st.tables.incomingCount) - Clamp(st.tables.outgoingCount);
}

void RemoveOutgoing(DecodeParts& st, Platform& p, int n) {
  Tables& t = st.tables;
  const int count = Clamp(t.outgoingCount);
  if (n < 1 || n > count) return;
  const int top = ListTop(st);
  for (int i = n; i < count; ++i) {
    const auto to = static_cast<std::size_t>(i);
    t.outgoingMessages[to] = t.outgoingMessages[to + 1];
    t.outgoingDueTime[to] = t.outgoingDueTime[to + 1];
    t.outgoingInterval[to] = t.outgoingInterval[to + 1];
    t.outgoingSends[to] = t.outgoingSends[to + 1];
  }
  t.outgoingMessages[static_cast<std::size_t>(count)].clear();
  t.outgoingCount = count - 1;
  BlankRow(st, p, top);
}

bool Showing(const DecodeParts& st) {
  return st.screen.currentPage == "READ" || st.screen.screenMode == 2;
}

void RedrawPage(DecodeParts& st, Platform& p) {
  if (!st.screen.textScreen) ShowReadPage(st, p);
}

// The next bulletin or announcement number after the last one used; past "9" come the letters.
std::string NextBulletin(std::string addressee) {
  // Only the fourth character moves: "BLN1" gives "BLN2", "BLN9" gives "BLNA" and "BLNZ" wraps to
  // "BLN0".
  if (addressee.size() < 4) return addressee;
  char& c = addressee[3];
  if (c == '9') {
    c = 'A';
  } else {
    c = static_cast<char>(c + 1);
    if (c > 'Z') c = '0';
  }
  return addressee;
}

// Records an own line or note in the traffic log.
void RecordOwn(DecodeParts& st, Platform& p, std::string_view line) {
  AddTraffic(st, p, line);
}

// A station that numbers its lines the reply-ack way gets ours numbered so
// too ("{AB}"); any other the one-digit number of old.
std::string NewNumber(DecodeParts& st, std::string_view addressee) {
  if (st.messages.replyAckPeers.Find(addressee) != nullptr) {
    int& last = st.messages.replyAckNumber;
    last = last >= 1 && last < 99 ? last + 1 : 1;
    return NumberSuffix(ReplyAckNumber(last), true);
  }
  float number = st.settings.msgNumber + 1;
  if (number > 9) number = 0;
  st.settings.msgNumber = number;
  return "{" + std::string(1, static_cast<char>('0' + static_cast<int>(number)));
}

// A reply-ack line carries the number of the station's last line to us.
std::string FreeAck(const DecodeParts& st, std::string_view line, std::string_view addressee) {
  if (!ReplyAckLine(line)) return {};
  const ReplyAckPeers::Peer* peer = st.messages.replyAckPeers.Find(addressee);
  return peer != nullptr ? peer->lastNumber : std::string();
}

// The line's last retry went unanswered: the operator is told, and the log keeps it.
void GiveUp(DecodeParts& st, Platform& p, int i) {
  Tables& t = st.tables;
  std::string& line = t.outgoingMessages[static_cast<std::size_t>(i)];
  MarkOutgoing(line, LineState::kGivenUp);
  const std::string addressee = PadTo(Mid(line, 4, 9), 9);
  RecordOwn(st, p, ">" + addressee + t.localStamp + "*GAVE UP*:" + std::string(OutgoingText(line)));
  ShowPromptLine(st, p,
                 " No ACK from " + std::string(TrimRight(addressee)) + " after " +
                     std::to_string(kMaxSends) +
                     " tries.  Gave up on: " + std::string(Left(OutgoingText(line), 30)),
                 12);
  if (Showing(st)) RedrawPage(st, p);
}

}  // namespace

void EnterMessage(DecodeParts& st, Platform& p, bool reply) {
  Tables& t = st.tables;
  ScreenState& sc = st.screen;
  if (!MakeRoomForOutgoing(st, p)) {
    AlertSound(st, p, 1);
    ShowPromptLine(st, p, " *** Outgoing MSG buffer full!   ", 12);
    return;
  }
  if (st.settings.locked != 0) return;

  t.outgoingCount = Clamp(t.outgoingCount) + 1;
  const int n = t.outgoingCount;
  t.outgoingMessages[static_cast<std::size_t>(n)].clear();
  RedrawPage(st, p);

  std::string prefix = "To ";
  std::string addressee;
  if (t.selectedStation >= 0 && t.selectedStation < st.tables.StationRows()) {
    addressee =
        std::string(t.stationRecord[static_cast<std::size_t>(t.selectedStation)].Get(rec::kCall));
    t.selectedStation = -1;
  } else if (n > 1 && !reply) {
    const std::string& previous = t.outgoingMessages[static_cast<std::size_t>(n - 1)];
    addressee = PadTo(Mid(previous, 4, 9), 9);
    if (sc.lastCommand == "S") prefix = PadTo(Left(previous, 3), 3);
  } else if (t.incomingCount >= 1) {
    addressee =
        PadTo(Left(t.incomingMessages[static_cast<std::size_t>(Clamp(t.incomingCount))], 9), 9);
  }
  if (text::StartsWith(addressee, "BLN")) addressee = NextBulletin(addressee);
  if (TrimRight(addressee).empty()) addressee.clear();

  const int row = MessageEntryRow(st);
  p.screen.PrintAt(row, 1, "To:" + addressee + std::string(68, ' '), 15);
  FrameTextRow(st, p, row, 14);
  AlertSound(st, p, 2);

  if (sc.lastCommand == "S" || addressee.empty()) {
    std::string typed = ReadKeyLine(st, p, row, 4);
    if (!typed.empty() && typed[0] == ' ') typed.erase(0, 1);
    if (const std::size_t slash = typed.find('/'); slash != std::string::npos) {
      prefix = PadTo(text::UpperText(Mid(typed, static_cast<int>(slash) + 2, 2)), 2) + " ";
      typed.erase(slash);
    }
    if (!TrimRight(typed).empty()) {
      st.settings.msgNumber = 0;
      addressee = PadTo(text::UpperText(typed), 9);
    }
  }
  addressee = PadTo(addressee, 9);

  p.screen.PrintAt(row, 1, std::string(80, ' '), 15);
  p.screen.PrintAt(row, 1, "Entr MsgText:           ", 15);
  FrameTextRow(st, p, row, 14);
  AlertSound(st, p, 2);
  std::string text = ReadKeyLine(st, p, row, 15);

  // One digit copies that line's text for editing; what is typed next is appended.
  if (Len(text) == 1) {
    const int copy = static_cast<int>(Val(text));
    if (copy >= 1 && copy < n) {
      const std::string& source = t.outgoingMessages[static_cast<std::size_t>(copy)];
      // A line stored before the acknowledged mark lost its text to "*ACK* ".
      if (UpperText(Mid(source, 13, 6)) != "*ACK* ") {
        text = std::string(OutgoingText(source));
        p.screen.PrintAt(row, 15, text, 15);
        text += ReadKeyLine(st, p, row, std::min(79, 15 + Len(text)));
      }
    }
  }

  const bool slaveDrop = st.settings.stationMode == -1 && !text::StartsWith(addressee, "BLN");
  if (addressee == "LOG      " || text.empty() || slaveDrop) {
    t.outgoingMessages[static_cast<std::size_t>(n)].clear();
    t.outgoingCount = n - 1;
    BlankRow(st, p, row);
    if (addressee == "LOG      " && !text.empty()) {
      RecordOwn(st, p, "LOG NOTE: " + t.localStamp + ":" + text);
    }
    RedrawPage(st, p);
    return;
  }

  StoreOutgoing(st, p, n, prefix, addressee, text);
  RedrawPage(st, p);
}

bool MakeRoomForOutgoing(DecodeParts& st, Platform& p) {
  const Tables& t = st.tables;
  if (t.outgoingCount + t.incomingCount >= kScreenLines) RemoveAckedLine(st, p);
  return t.outgoingCount + t.incomingCount <= kScreenLines - 1 &&
         t.outgoingCount + 1 < kMessageRows;
}

void StoreOutgoing(DecodeParts& st, Platform& p, int n, std::string_view prefix,
                   std::string_view addressee, std::string text) {
  Tables& t = st.tables;
  if (n < 1 || n >= kMessageRows) return;
  if (Len(text) < 6) text += "    ";
  const std::string to = PadTo(addressee, 9);
  std::string& line = t.outgoingMessages[static_cast<std::size_t>(n)];
  line = std::string(prefix) + to + ":" + std::string(Left(text, 67)) + NewNumber(st, to);
  t.outgoingDueTime[static_cast<std::size_t>(n)] = static_cast<float>(p.clock.Seconds() - 1);
  t.outgoingInterval[static_cast<std::size_t>(n)] = 8;
  t.outgoingSends[static_cast<std::size_t>(n)] = 0;
  SendMessages(st, p, "");
  RecordOwn(st, p, ">" + to + t.localStamp + std::string(From(line, 13)));
}

void SendMessages(DecodeParts& st, Platform& p, std::string_view selector) {
  Tables& t = st.tables;
  MessageState& m = st.messages;
  const double now = p.clock.Seconds();
  m.msgsDue = now + static_cast<double>(st.settings.maxTxInterval);
  m.msgsActive = false;
  // Served addressees: no cap, so more than ten stations with open lines are all served.
  std::vector<std::string> served;
  const bool forced = st.screen.lastCommand == "X";
  const std::string ownCall(TrimRight(t.stationRecord[0].Get(rec::kCall)));
  const int count = Clamp(t.outgoingCount);
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string line = t.outgoingMessages[at];
    const std::string addressee = PadTo(Mid(line, 4, 9), 9);
    if (Finished(line) || Mid(line, 4, 3) == "MSG" || Mid(line, 4, 5) == "REPLY") continue;
    if (std::find(served.begin(), served.end(), addressee) != served.end()) continue;
    const bool bulletin = Mid(line, 4, 3) == "BLN";
    // The next line to the same station takes over at once.
    if (!bulletin && !forced && t.outgoingSends[at] >= kMaxSends &&
        static_cast<double>(t.outgoingDueTime[at]) <= now) {
      GiveUp(st, p, i);
      continue;
    }

    m.msgsActive = true;
    const double due = static_cast<double>(t.outgoingDueTime[at]);
    if (due > now && due < m.msgsDue) m.msgsDue = due;
    const bool wanted = bulletin ? selector != "M" : selector != "B";
    if ((due <= now || forced) && wanted) {
      // The leading ":" makes it a message to every APRS station of today;
      // our own decoder reads both forms.
      std::string packet = ":" + std::string(From(line, 4)) + FreeAck(st, line, addressee);
      SendPkt(st, p, 1, packet);
      if (!forced) {
        ++t.outgoingSends[at];
        // Numbered bulletins ("BLN" + a digit) keep thinning out past the ceiling.
        const bool numbered = bulletin && text::At(line, 7) < 'A';
        double next = due;
        NextTxTime(st, p.clock.Seconds(), t.outgoingInterval[at], 1.6f, 1.0f, numbered ? 0 : 1,
                   next);
        t.outgoingDueTime[at] = static_cast<float>(next);
        m.msgsDue = next;
      }
    }
    if (bulletin) StoreBulletin(st, p, ownCall, Mid(line, 4, 4), From(line, 13));
    served.push_back(addressee);
  }
}

bool RemoveAckedLine(DecodeParts& st, Platform& p) {
  const int count = Clamp(st.tables.outgoingCount);
  for (int i = 1; i <= count; ++i) {
    if (Finished(st.tables.outgoingMessages[static_cast<std::size_t>(i)])) {
      RemoveOutgoing(st, p, i);
      return true;
    }
  }
  return false;
}

void EraseOutgoing(DecodeParts& st, Platform& p) {
  if (st.settings.locked != 0) return;
  if (!Showing(st) && st.screen.lastCommand != "S") return;
  if (!RemoveAckedLine(st, p) && st.tables.outgoingCount >= 1 && st.screen.lastCommand != "S") {
    const std::string key =
        PromptKey(st, p, "Enter which OUTGOING line number to Erase [or ENTER to cancel]");
    const int n = key.size() == 1 && text::IsDigit(key[0]) ? key[0] - '0' : 0;
    if (n >= 1 && n <= st.tables.outgoingCount) RemoveOutgoing(st, p, n);
    SendMessages(st, p, "");
  }
  RedrawPage(st, p);
}

void KillIncoming(DecodeParts& st, Platform& p) {
  if (st.settings.locked != 0 || !Showing(st)) return;
  Tables& t = st.tables;
  const int count = Clamp(t.incomingCount);
  if (count >= 1) {
    const int top = ListTop(st);
    for (int i = 1; i < count; ++i) {
      const auto to = static_cast<std::size_t>(i);
      t.incomingMessages[to] = t.incomingMessages[to + 1];
      t.incomingDupCount[to] = t.incomingDupCount[to + 1];
    }
    t.incomingMessages[static_cast<std::size_t>(count)].clear();
    t.incomingDupCount[static_cast<std::size_t>(count)] = 0;
    t.incomingCount = count - 1;
    BlankRow(st, p, top);
  }
  RedrawPage(st, p);
}

}  // namespace kivo
