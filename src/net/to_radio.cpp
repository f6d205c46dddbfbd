#include "net/to_radio.h"

#include "core/gate_log.h"
#include "core/heard_line.h"
#include "net/rf_gate.h"
#include "transmit/send_pkt.h"
#include "transmit/tnc.h"

namespace kivo {
namespace {

// Position reports as their first character says: "!=/@" and Mic-E's "'`".
bool IsPosition(std::string_view payload) {
  return !payload.empty() && std::string_view("!=/@'`").find(payload[0]) != std::string_view::npos;
}

bool CanTransmit(const Settings& s) {
  return s.tncPresent != 0 && s.xmtEnabled != 0 && s.serverMode == 0;
}

// The radio copy goes out as own packets do: the TNC sends it on the
// station's own path.
void ToRadio(NetParts& st, Platform& p, const std::string& payload, double now) {
  GateState& g = st.gate;
  WriteTnc(st, p, payload + "\r");
  const std::size_t at = static_cast<std::size_t>(g.toRfNext >= 0 ? g.toRfNext : 0) % kRateMemory;
  g.toRfTimes[at] = now;
  g.toRfNext = static_cast<int>((at + 1) % kRateMemory);
}

std::string Clean(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

}  // namespace

void NoteHeardOnRadio(NetParts& st, Platform& p, std::string_view line) {
  // Every radio line passes here: copy only one that holds a line end.
  std::string cleaned;
  if (line.find_first_of("\r\n") != std::string_view::npos) {
    cleaned = Clean(line);
    line = cleaned;
  }
  const HeardLine h = SplitHeard(line);
  if (h.header.empty()) return;
  NoteHeard(st.gate.heard, h.source, HeardVia::kRadio, HopsOf(h.path), p.clock.Elapsed());
}

void InternetToRadio(NetParts& st, Platform& p, std::string_view line) {
  const std::string text = Clean(line);
  const HeardLine h = SplitHeard(text);
  if (h.header.empty()) return;
  GateState& g = st.gate;
  const double now = p.clock.Elapsed();
  const std::string position =
      IsPosition(h.payload) ? std::string(h.dest) + ":" + std::string(h.payload) : std::string();
  NoteHeard(g.heard, h.source, InternetVia(h.path), 0, now, position);
  if (!g.settings.igateToRf) return;

  const std::string own = OwnCall(st);
  const std::string key = PacketKey(text);
  RfGateInput in;
  in.ownCall = own;
  in.verified = st.transmit.netLink == NetLink::kVerified;
  in.canTransmit = CanTransmit(st.settings);
  in.maxHops = g.settings.igateHops;
  in.now = now;
  in.addressee = FindHeard(g.heard, MessageAddressee(h.payload));
  in.sameSentAt = LastSent(g.toRf, key);
  in.sentLastMinute = SentWithin(g.toRfTimes, now, 60);
  in.sentLastFiveMinutes = SentWithin(g.toRfTimes, now, 300);
  const GateDecision d = DecideToRf(text, in);
  if (!d.candidate) return;
  LogGateDecision(st, p, d.why, h.header, d.reason, d.show);
  if (!d.pass) return;
  Remember(g.toRf, key, now);
  ToRadio(st, p, d.line, now);

  // Radio stations see where the message came from, once in half an hour.
  HeardCall* sender = FindHeard(g.heard, h.source);
  if (sender == nullptr || sender->netPosition.empty()) return;
  if (sender->positionSentAt >= 0 && now - sender->positionSentAt < kPositionSpacingSec) return;
  if (SentWithin(g.toRfTimes, now, 60) >= kRfPerMinute ||
      SentWithin(g.toRfTimes, now, 300) >= kRfPerFiveMinutes) {
    return;
  }
  const std::string& pos = sender->netPosition;
  const std::size_t colon = pos.find(':');
  const std::string payload = ThirdParty(h.source, std::string_view(pos).substr(0, colon), own,
                                         std::string_view(pos).substr(colon + 1));
  sender->positionSentAt = now;
  LogGateDecision(st, p, GateReason::kToRfPosition, h.header, "to radio: sender's position", true);
  ToRadio(st, p, payload, now);
}

}  // namespace kivo
