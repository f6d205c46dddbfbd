#include "net/rf_gate.h"

#include <cstdint>

#include "core/heard_line.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr std::size_t kAddresseeWidth = 9;

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

GateDecision Refuse(GateReason why, const std::string& reason, bool show) {
  return Decided(why, "not to radio: " + reason, show);
}

std::string SecondsText(double s) {
  return std::to_string(static_cast<long long>(s < 0 ? 0 : s + 0.5));
}

}  // namespace

std::string MessageAddressee(std::string_view payload) {
  // e.g. ":N1RFA    :Hello RF station{7"
  if (payload.size() < kAddresseeWidth + 2 || payload[0] != ':' ||
      payload[kAddresseeWidth + 1] != ':') {
    return {};
  }
  return text::UpperText(Trimmed(payload.substr(1, kAddresseeWidth)));
}

std::string ThirdParty(std::string_view source, std::string_view dest, std::string_view ownCall,
                       std::string_view payload) {
  return "}" + std::string(source) + ">" + std::string(dest) + ",TCPIP," + std::string(ownCall) +
         "*:" + std::string(payload);
}

GateDecision DecideToRf(std::string_view line, const RfGateInput& in) {
  const HeardLine h = SplitHeard(line);
  if (h.header.empty() || !in.verified) return {};
  const std::string addressee = MessageAddressee(h.payload);
  if (addressee.empty()) return {};
  const std::string own = text::UpperText(in.ownCall);
  if (addressee == own || text::UpperText(h.source) == own) {
    return Refuse(GateReason::kNotToRfOwn, "own call", false);
  }
  if (PathHolds(h.path, {"TCPXX", "NOGATE", "RFONLY"})) {
    std::string word = "TCPXX";
    for (std::string_view w : {"NOGATE", "RFONLY"}) {
      if (PathHolds(h.path, {w})) word = std::string(w);
    }
    return Refuse(GateReason::kNotToRfPath, word, true);
  }
  const HeardCall* a = in.addressee;
  if (a == nullptr || a->rfAt < 0 || in.now - a->rfAt > kRfHeardWindowSec) {
    return Refuse(GateReason::kNotToRfNotHeard, addressee + " not heard on the radio", false);
  }
  if (a->rfHops > in.maxHops) {
    return Refuse(GateReason::kNotToRfFar,
                  addressee + " heard " + std::to_string(a->rfHops) + " hops away", true);
  }
  if (a->netAt > a->rfAt) {
    return Refuse(GateReason::kNotToRfOnNet, addressee + " last heard on the internet", true);
  }
  if (in.sameSentAt >= 0 && in.now - in.sameSentAt < kRfDupeSec) {
    return Refuse(GateReason::kNotToRfDupe,
                  "dupe " + SecondsText(in.now - in.sameSentAt) + " s ago", true);
  }
  if (in.sentLastMinute >= kRfPerMinute || in.sentLastFiveMinutes >= kRfPerFiveMinutes) {
    return Refuse(GateReason::kNotToRfRate, "rate limit", true);
  }
  if (!in.canTransmit) return Refuse(GateReason::kNotToRfNoTx, "transmitter off", true);
  return Decided(GateReason::kToRf, "to radio: message to " + addressee, true,
                 ThirdParty(h.source, h.dest, in.ownCall, h.payload));
}

int SentWithin(const std::array<double, kRateMemory>& times, double now, double seconds) {
  int n = 0;
  for (double t : times) n += t >= 0 && now - t < seconds;
  return n;
}

HeardVia InternetVia(std::string_view path) {
  return PathHolds(path, {"QAR", "QAO"}) ? HeardVia::kGatedElsewhere : HeardVia::kInternet;
}

namespace {

// FNV-1a of the upper-cased call, never 0 (0 marks an empty entry).
std::uint32_t CallHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h != 0 ? h : 1;
}

int IndexOf(const HeardList& heard, std::string_view key, std::uint32_t hash) {
  for (int i = 0; i < kHeardCalls; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (heard.hashes[at] == hash && heard.calls[at].call == key) return i;
  }
  return -1;
}

}  // namespace

HeardCall* FindHeard(HeardList& heard, std::string_view call) {
  const std::string key = text::UpperText(call);
  const int i = IndexOf(heard, key, CallHash(key));
  return i < 0 ? nullptr : &heard.calls[static_cast<std::size_t>(i)];
}

const HeardCall* FindHeard(const HeardList& heard, std::string_view call) {
  const std::string key = text::UpperText(call);
  const int i = IndexOf(heard, key, CallHash(key));
  return i < 0 ? nullptr : &heard.calls[static_cast<std::size_t>(i)];
}

void NoteHeard(HeardList& heard, std::string_view call, HeardVia via, int hops, double now,
               std::string_view position) {
  if (call.empty() || call.size() > kAddresseeWidth) return;
  const std::string key = text::UpperText(call);
  const std::uint32_t hash = CallHash(key);
  int i = IndexOf(heard, key, hash);
  if (i < 0) {
    // The first empty entry, else the one touched longest ago.
    i = 0;
    for (int j = 0; j < kHeardCalls; ++j) {
      const auto at = static_cast<std::size_t>(j);
      if (heard.hashes[at] == 0) {
        i = j;
        break;
      }
      if (heard.usedAt[at] < heard.usedAt[static_cast<std::size_t>(i)]) i = j;
    }
    const auto at = static_cast<std::size_t>(i);
    heard.calls[at] = HeardCall{};
    heard.calls[at].call = key;
    heard.hashes[at] = hash;
  }
  const auto at = static_cast<std::size_t>(i);
  heard.usedAt[at] = now;
  HeardCall* h = &heard.calls[at];
  if (via == HeardVia::kRadio) {
    h->rfAt = now;
    h->rfHops = hops;
    return;
  }
  if (via == HeardVia::kInternet) h->netAt = now;
  if (!position.empty()) h->netPosition = std::string(position);
}

}  // namespace kivo
