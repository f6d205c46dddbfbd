#include "decode/message.h"

#include <algorithm>
#include <string>

#include "core/morse.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/bulletin.h"
#include "decode/message_number.h"
#include "decode/message_pages.h"
#include "decode/outgoing.h"
#include "decode/outgoing_line.h"
#include "gfx/screen.h"
#include "text/text.h"
#include "transmit/periodic.h"
#include "transmit/send_pkt.h"

namespace kivo {

using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::PadTo;
using text::TrimRight;
using text::UpperText;

namespace {

constexpr int kMessageLimit = 40;  // incoming plus outgoing lines a message list holds

// The stored line keeps the number whole: a long text gives way to it.
std::string IncomingLine(std::string_view sender, std::string_view payload,
                         const MessageNumber& n) {
  if (n.number.empty()) return PadTo(sender, 9) + std::string(Left(From(payload, 10), 67));
  const std::string_view suffix = TrimRight(From(payload, 11)).substr(n.text.size());
  return PadTo(sender, 9) + ":" + std::string(Left(n.text, 66 - Len(suffix))) + std::string(suffix);
}

// The earlier copy of a line: a reply-ack number alone tells it (a retry may
// carry another free ack); an old-form line must be the same throughout.
int DuplicateRow(const Tables& t, std::string_view line, const MessageNumber& n) {
  const int count = std::clamp(t.incomingCount, 0, kMessageRows - 1);
  int dupe = 0;
  for (int r = 1; r <= count; ++r) {
    const std::string& row = t.incomingMessages[static_cast<std::size_t>(r)];
    if (n.replyAck) {
      const MessageNumber seen = ParseMessageNumber(From(row, 11));
      if (Left(row, 9) == Left(line, 9) && seen.replyAck && seen.number == n.number) dupe = r;
    } else if (row == line) {
      dupe = r;
    }
  }
  return dupe;
}

// Stores a message to us (or finds it again) and gives the answer text.
// A line without a number gets no answer (an empty text).
std::string StoreIncoming(DecodeParts& st, Platform& p, std::string_view sender,
                          std::string_view payload, const MessageNumber& n) {
  Tables& t = st.tables;
  const std::string line = IncomingLine(sender, payload, n);
  const int dupe = DuplicateRow(t, line, n);
  const bool numbered = !n.number.empty();
  std::string answer = numbered ? ":" + AnswerText(n) : std::string();

  if (dupe > 0) {
    float& copies = t.incomingDupCount[static_cast<std::size_t>(dupe)];
    copies += 1;
    st.handover.dispositionTag =
        "DUPE[" + std::to_string(static_cast<int>(copies)) + "] " + std::string(Left(line, 70));
    if (numbered) QueueOneShot(st, ":" + PadTo(sender, 9) + answer);
    // The fourth copy means our acknowledgements are not getting through.
    if (copies >= 3) {
      ShowPromptLine(st, p,
                     " Your ACKS to " + std::string(TrimRight(sender)) +
                         "may not be routed correctly.  Check your digipeater path",
                     12);
      MessageMorse(st, p, "?");
    }
  } else if (t.incomingCount + 1 > kMessageLimit - t.outgoingCount ||
             t.incomingCount + 1 >= kMessageRows) {
    if (numbered) answer = ":" + AnswerText(n, "rej");
    if (numbered) st.transmit.oneShotPacket = ":" + PadTo(sender, 9) + answer;
  } else {
    if (numbered) st.transmit.oneShotPacket = ":" + PadTo(sender, 9) + answer;
    t.incomingCount = std::max(t.incomingCount, 0) + 1;
    t.incomingMessages[static_cast<std::size_t>(t.incomingCount)] = line;
    t.incomingDupCount[static_cast<std::size_t>(t.incomingCount)] = 0;
    if (!st.screen.textScreen) ShowReadPage(st, p);
    // The log keeps the whole text without its message number.
    const std::string_view text = numbered ? n.text : TrimRight(From(payload, 11));
    AddTraffic(st, p, PadTo(sender, 9) + " " + t.localStampSp + ":" + std::string(text));
    AnnounceNewestTraffic(st, p);
  }
  MessageMorse(st, p, "K");
  return answer;
}

// Our answer at once, in the form the message came in; a REPLY line follows it.
void Answer(DecodeParts& st, Platform& p, bool colonForm, const std::string& sender,
            const std::string& answer) {
  std::string packet = (colonForm ? ":" : "") + sender + answer;
  SendPkt(st, p, 1, packet);
  const std::string& first = st.tables.outgoingMessages[1];
  if (st.tables.outgoingCount >= 1 && Mid(first, 4, 5) == "REPLY") {
    std::string reply = (colonForm ? ":" : "") + sender + ":" + std::string(From(first, 14));
    SendPkt(st, p, 1, reply);
  }
}

}  // namespace

void MessageMorse(DecodeParts& st, Platform& p, std::string_view text) {
  SendCw(st, p, text);
}

void FileMessage(DecodeParts& st, Platform& p, const RcvPacket& pkt, MessageFound& m) {
  st.handover.dispositionTag = "Msg:";
  st.error.traceText = "Msg";
  const std::string_view payload = pkt.Payload();
  switch (m.form) {
    case MessageForm::kDefinition:
      st.handover.dispositionTag = "Tlm:";
      break;
    case MessageForm::kBulletin:
    case MessageForm::kOthers: {
      const std::string sender(TrimRight(m.sender));
      bool taken = false;
      if (m.form == MessageForm::kBulletin) {
        taken = StoreBulletin(st, p, sender, m.addressee, From(payload, 10));
      }
      if (!taken) StoreMail(st, p, sender, m.addressee, From(payload, 10));
      FrameTextRow(st, p, st.screen.textRows - 2, 5);
      break;
    }
    case MessageForm::kText: {
      const MessageNumber n = ParseMessageNumber(From(payload, 11));
      if (n.replyAck) st.messages.replyAckPeers.Heard(m.sender, n.number);
      m.answer = StoreIncoming(st, p, m.sender, payload, n);
      break;
    }
    default:
      break;
  }
}

void ActOnMessage(DecodeParts& st, Platform& p, const MessageFound& m) {
  switch (m.form) {
    case MessageForm::kAck:
      MatchAck(st, p, m.sender, m.number);
      break;
    case MessageForm::kRej:
      MessageMorse(st, p, "NAK");
      break;
    case MessageForm::kText:
      if (st.settings.stationMode != -1 && !m.answer.empty()) {
        Answer(st, p, m.colonForm, m.sender, m.answer);
      }
      // A free ack counts as the acknowledgement it stands for, after our answer.
      if (!m.freeAck.empty()) MatchAck(st, p, m.sender, m.freeAck);
      break;
    default:
      break;
  }
}

void MatchAck(DecodeParts& st, Platform& p, std::string_view sender, std::string_view number) {
  Tables& t = st.tables;
  const std::string key = PadTo(sender, 9);
  const int count = std::clamp(t.outgoingCount, 0, kMessageRows - 1);
  for (int i = 1; i <= count; ++i) {
    std::string& line = t.outgoingMessages[static_cast<std::size_t>(i)];
    if (Mid(line, 4, 9) != key || OutgoingState(line) != LineState::kWaiting) continue;
    if (!number.empty() && OutgoingNumber(line) != number) continue;
    MarkOutgoing(line, LineState::kAcked);
    AddTraffic(st, p, ">" + key + t.localStamp + "*ACK*:" + std::string(OutgoingText(line)));
    if ((st.screen.currentPage == "READ" || st.screen.screenMode == 2) && !st.screen.textScreen) {
      ShowReadPage(st, p);
    }
    MessageMorse(st, p, "R");
    for (int j = i + 1; j <= count; ++j) {
      if (Mid(t.outgoingMessages[static_cast<std::size_t>(j)], 4, 9) != key) continue;
      t.outgoingDueTime[static_cast<std::size_t>(j)] = static_cast<float>(p.clock.Seconds() - 1);
      t.outgoingInterval[static_cast<std::size_t>(j)] = 8;
      SendMessages(st, p, "");
      break;
    }
    return;
  }
}

}  // namespace kivo
