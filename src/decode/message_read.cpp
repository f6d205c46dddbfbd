#include "decode/message_read.h"

#include <string>

#include "decode/message_number.h"
#include "decode/telemetry_filing.h"
#include "text/text.h"

namespace kivo {

using text::From;
using text::InStr;
using text::Left;
using text::Mid;
using text::TrimRight;

namespace {

// The addressee ends at a blank among payload characters 3-9.
std::string Addressee(std::string_view payload) {
  const int blank = InStr(3, payload, " ");
  if (blank >= 3 && blank <= 9) return text::UpperText(Left(payload, blank - 1));
  return text::UpperText(Left(payload, 9));
}

}  // namespace

// e.g. W1AW>APRS,WIDE2-1::N0CALL   :Meet at 8{12
MessageFound ReadMessage(const RcvPacket& pkt, std::string_view senderKey,
                         std::string_view ownCall) {
  MessageFound m;
  const std::string_view payload = pkt.Payload();
  m.addressee = Addressee(payload);
  m.sender = text::PadTo(senderKey, 9);
  const std::string own(TrimRight(ownCall));
  // A station's telemetry definitions are filed for it, not shown as traffic.
  m.definitionKey = DefinitionStation(senderKey, m.addressee, From(payload, 11), own);
  if (!m.definitionKey.empty()) {
    m.form = MessageForm::kDefinition;
    m.definition = std::string(From(payload, 11));
    return m;
  }
  if (m.addressee != own) {
    m.form = text::StartsWith(payload, "BLN") ? MessageForm::kBulletin : MessageForm::kOthers;
    return m;
  }
  const std::string kind = text::UpperText(Mid(payload, 11, 3));
  if (kind == "?AP") {
    m.form = MessageForm::kQuery;
  } else if (kind == "ACK") {
    m.form = MessageForm::kAck;
    m.number = std::string(AckedNumber(From(payload, 14)));
  } else if (kind == "REJ") {
    m.form = MessageForm::kRej;
  } else {
    m.form = MessageForm::kText;
    // The header colon stands right before the payload's own colon in the newer form.
    m.colonForm = text::At(pkt.line, pkt.headerEnd - 1) == ':';
    const MessageNumber n = ParseMessageNumber(From(payload, 11));
    m.number = std::string(n.number);
    m.freeAck = std::string(n.freeAck);
    m.replyAck = n.replyAck;
  }
  return m;
}

}  // namespace kivo
