#include "net/net_gate.h"

#include <algorithm>

#include "core/gate_log.h"
#include "core/heard_line.h"
#include "text/text.h"
#include "transmit/send_pkt.h"

namespace kivo {
namespace {

GateDecision Refuse(GateReason why, std::string_view reason, bool show) {
  return Decided(why, "not gated: " + std::string(reason), show);
}

// The first word of a path that keeps a packet off the internet; "" none.
std::string NoGateWord(std::string_view path) {
  for (std::string_view w : {"NOGATE", "RFONLY", "TCPXX", "TCPIP"}) {
    if (PathHolds(path, {w})) return std::string(w);
  }
  return {};
}

}  // namespace

GateDecision DecideToNet(std::string_view line, std::string_view ownCall, bool verified,
                         double sameSentAt, double now) {
  const HeardLine h = SplitHeard(line);
  if (!verified || h.header.empty()) return {};
  const std::string own = text::UpperText(ownCall);
  if (const std::string word = NoGateWord(h.path); !word.empty()) {
    return Refuse(GateReason::kNotToNetPath, word, true);
  }
  if (!h.payload.empty() && h.payload[0] == '?') {
    return Refuse(GateReason::kNotToNetQuery, "query", false);
  }
  if (text::UpperText(h.source) == own)
    return Refuse(GateReason::kNotToNetOwn, "own packet", false);
  if (!h.payload.empty() && h.payload[0] == '}') {
    const HeardLine inner = SplitHeard(h.payload.substr(1));
    if (const std::string word = NoGateWord(inner.path); !word.empty()) {
      return Refuse(GateReason::kNotToNetPath, word + " inside", true);
    }
    if (!inner.header.empty() && text::UpperText(inner.source) == own) {
      return Refuse(GateReason::kNotToNetOwn, "own packet", false);
    }
  }
  // A digipeated copy is the same packet: the path is not part of the key.
  if (sameSentAt >= 0 && now - sameSentAt < kNetDupeSec) {
    return Refuse(GateReason::kNotToNetDupe, "dupe", false);
  }
  return Decided(
      GateReason::kToNet, "gated", false,
      std::string(h.header) + ",qAR," + std::string(ownCall) + ":" + std::string(h.payload));
}

void NetGate(NetParts& st, Platform& p, std::string_view line) {
  std::string clean(line);
  clean.erase(
      std::remove_if(clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\r'; }),
      clean.end());
  std::string_view text = clean;
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  GateState& g = st.gate;
  const double now = p.clock.Elapsed();
  const std::string key = PacketKey(text);
  const GateDecision d = DecideToNet(text, OwnCall(st), st.transmit.netLink == NetLink::kVerified,
                                     LastSent(g.toNet, key), now);
  if (!d.candidate) return;
  LogGateDecision(st, p, d.why, SplitHeard(text).header, d.reason, d.show);
  if (!d.pass) return;
  Remember(g.toNet, key, now);
  WriteInternet(st, p, d.line + "\r");
}

}  // namespace kivo
