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
#include "decode/telemetry_filing.h"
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

std::string OwnCallText(const State& st) {
  return std::string(TrimRight(st.tables.stationRecord[0].Get(rec::kCall)));
}

// The addressee ends at a blank among payload characters 3-9.
std::string Addressee(std::string_view payload) {
  const int blank = InStr(3, payload, " ");
  if (blank >= 3 && blank <= 9) return text::UpperText(Left(payload, blank - 1));
  return text::UpperText(Left(payload, 9));
}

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
std::string StoreIncoming(State& st, Platform& p, std::string_view sender, std::string_view payload,
                          const MessageNumber& n) {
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
void Answer(State& st, Platform& p, bool colonForm, const std::string& sender,
            const std::string& answer) {
  std::string packet = (colonForm ? ":" : "") + sender + answer;
  SendPkt(st, p, 1, packet);
  const std::string& first = st.tables.outgoingMessages[1];
  if (st.tables.outgoingCount >= 1 && Mid(first, 4, 5) == "REPLY") {
    std::string reply = (colonForm ? ":" : "") + sender + ":" + std::string(From(first, 14));
    SendPkt(st, p, 1, reply);
  }
}

void ToOwnCall(State& st, Platform& p, RcvPacket& pkt) {
  const std::string_view payload = pkt.Payload();
  const std::string sender = PadTo(st.handover.senderKey, 9);
  const std::string kind = text::UpperText(Mid(payload, 11, 3));
  if (kind == "?AP") return;
  if (kind == "ACK") {
    MatchAck(st, p, sender, AckedNumber(From(payload, 14)));
    return;
  }
  if (kind == "REJ") {
    MessageMorse(st, p, "NAK");
    return;
  }
  // The header colon stands right before the payload's own colon in the newer form.
  const bool colonForm = text::At(pkt.line, pkt.headerEnd - 1) == ':';
  const MessageNumber n = ParseMessageNumber(From(payload, 11));
  if (n.replyAck) st.messages.replyAckPeers.Heard(sender, n.number);
  const std::string answer = StoreIncoming(st, p, sender, payload, n);
  if (st.settings.stationMode != -1 && !answer.empty()) Answer(st, p, colonForm, sender, answer);
  // A free ack counts as the acknowledgement it stands for, after our answer.
  if (!n.freeAck.empty()) MatchAck(st, p, sender, n.freeAck);
}

}  // namespace

void MessageMorse(State& st, Platform& p, std::string_view text) {
  SendCw(st, p, text);
}

// e.g. W1AW>APRS,WIDE2-1::N0CALL   :Meet at 8{12
void DecodeMessage(State& st, Platform& p, RcvPacket& pkt) {
  st.handover.dispositionTag = "Msg:";
  st.error.traceText = "Msg";
  const std::string_view payload = pkt.Payload();
  const std::string addressee = Addressee(payload);
  // A station's telemetry definitions are filed for it, not shown as traffic.
  if (std::string defined =
          DefinitionStation(st.handover.senderKey, addressee, From(payload, 11), OwnCallText(st));
      !defined.empty()) {
    pkt.telemetry.definition = std::string(From(payload, 11));
    pkt.telemetry.definitionKey = std::move(defined);
    st.handover.dispositionTag = "Tlm:";
    return;
  }
  if (addressee != OwnCallText(st)) {
    const std::string sender(TrimRight(st.handover.senderKey));
    bool taken = false;
    if (text::StartsWith(payload, "BLN")) {
      taken = StoreBulletin(st, p, sender, addressee, From(payload, 10));
    }
    if (!taken) StoreMail(st, p, sender, addressee, From(payload, 10));
    FrameTextRow(st, p, st.screen.textRows - 2, 5);
    return;
  }
  ToOwnCall(st, p, pkt);
}

void MatchAck(State& st, Platform& p, std::string_view sender, std::string_view number) {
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
