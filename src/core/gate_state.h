#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/client_filter.h"

namespace kivo {

// How a KISS port repeats what it hears. A text-mode TNC digipeats by itself.
enum class DigiMode {
  kOff,
  kOn,      // New-N: the own call, the alias and WIDEn-N up to the set n
  kFillIn,  // the own call, the alias and WIDE1-1 only
  kIsDown,  // fill-in, but only while the internet link is down
};

// The gates' and digipeater's settings, read from SYSTEM/KIVO.INI: a file
// that never named them leaves every one off.
struct GateSettings {
  DigiMode digipeat = DigiMode::kOff;
  int digipeatMax = 2;  // the largest n of WIDEn-N repeated
  std::string digipeatAlias;
  bool igateToRf = false;  // messages from the internet to stations heard on the radio
  int igateHops = 2;       // heard within this many hops counts as local
  std::string aprsServer;  // "HOST:PORT" of the local APRS-IS port; empty: none
};

// Every decision the gates and the digipeater take, each with its counter.
enum class GateReason {
  kToNet,            // "gated"
  kNotToNetPath,     // "not gated: NOGATE" (and TCPIP, TCPXX, RFONLY)
  kNotToNetQuery,    // "not gated: query"
  kNotToNetOwn,      // "not gated: own packet"
  kNotToNetDupe,     // "not gated: dupe"
  kToRf,             // "to radio"
  kToRfPosition,     // "to radio: sender's position"
  kNotToRfNotHeard,  // "not to radio: N1RFA not heard on the radio"
  kNotToRfFar,       // "not to radio: N1RFA heard 3 hops away"
  kNotToRfOnNet,     // "not to radio: N1RFA last heard on the internet"
  kNotToRfPath,      // "not to radio: NOGATE"
  kNotToRfOwn,       // "not to radio: own call"
  kNotToRfDupe,      // "not to radio: dupe"
  kNotToRfRate,      // "not to radio: rate limit"
  kNotToRfNoTx,      // "not to radio: transmitter off"
  kDigipeated,       // "digipeated"
  kNotDigiDupe,      // "not digipeated: dupe 12 s ago"
  kNotDigiOwn,       // "not digipeated: own packet"
  kNotDigiDone,      // "not digipeated: already repeated here"
  kNotDigiLimit,     // "not digipeated: WIDE3-3 beyond WIDE2"
  kNotDigiNetUp,     // "not digipeated: internet link is up"
  kNotDigiNoTx,      // "not digipeated: transmitter off"
  kCount,
};

// The key of a reason's counter in the state dump and the status JSON.
constexpr std::array<std::string_view, static_cast<std::size_t>(GateReason::kCount)>
    kGateReasonKeys{"toNet",        "notToNetPath", "notToNetQuery", "notToNetOwn",
                    "notToNetDupe", "toRf",         "toRfPosition",  "notToRfNotHeard",
                    "notToRfFar",   "notToRfOnNet", "notToRfPath",   "notToRfOwn",
                    "notToRfDupe",  "notToRfRate",  "notToRfNoTx",   "digipeated",
                    "notDigiDupe",  "notDigiOwn",   "notDigiDone",   "notDigiLimit",
                    "notDigiNetUp", "notDigiNoTx"};

struct GateCounts {
  std::array<std::int64_t, static_cast<std::size_t>(GateReason::kCount)> counts{};

  void Count(GateReason r) { ++counts[static_cast<std::size_t>(r)]; }
  std::int64_t Of(GateReason r) const { return counts[static_cast<std::size_t>(r)]; }
};

// What a gate or the digipeater decided about one packet.
struct GateDecision {
  bool candidate = false;  // a packet it had to decide on at all
  bool pass = false;       // gated or repeated
  GateReason why = GateReason::kCount;
  std::string reason;  // e.g. "not digipeated: dupe 12 s ago"
  bool show = false;   // worth a traffic-log line
  std::string line;    // what goes out when it passes
};

inline GateDecision Decided(GateReason why, std::string reason, bool show, std::string line = {}) {
  GateDecision d;
  d.candidate = true;
  d.pass = !line.empty();
  d.why = why;
  d.reason = std::move(reason);
  d.show = show;
  d.line = std::move(line);
  return d;
}

// Where a call was last heard, for the internet-to-radio gate.
struct HeardCall {
  std::string call;  // upper case, with its SSID
  double rfAt = -1;  // clock second heard on the radio; -1 never
  int rfHops = 0;
  double netAt = -1;           // heard on the internet (not gated there from a radio)
  std::string netPosition;     // its latest position line from the internet
  double positionSentAt = -1;  // that position last sent to the radio
};

inline constexpr int kHeardCalls = 256;

// The calls heard, the one touched longest ago making room for a new one.
// Every radio line looks its sender up, so each entry's hash and last touch
// are kept side by side apart from the entries: a lookup reads 2 KB, not
// every entry.
struct HeardList {
  std::array<HeardCall, kHeardCalls> calls{};
  std::array<std::uint32_t, kHeardCalls> hashes{};  // 0: the entry is empty
  std::array<double, kHeardCalls> usedAt{};         // clock second last touched
};
inline constexpr int kGateMemory = 32;   // packets remembered against dupes
inline constexpr int kRateMemory = 10;   // gated-to-radio times kept for the rate limit
inline constexpr int kGateLogRows = 16;  // the newest decisions, for the screen

// A packet a gate or the digipeater passed on, by source, destination and payload.
struct SentPacket {
  std::string key;
  double at = -1;
};

template <std::size_t N>
struct PacketMemory {
  std::array<SentPacket, N> rows{};
  int next = 0;
};

// A client of the local APRS-IS port.
inline constexpr int kServedClients = 32;
struct ServedClient {
  int id = 0;  // 0: a free row
  bool loggedIn = false;
  bool verified = false;
  std::string call;
  std::string software;  // e.g. "Xastir 2.1.8"
  ClientFilter filter;   // empty: every packet heard
};

struct ServerCounts {
  std::int64_t logins = 0;
  std::int64_t cutOff = 0;      // too slow: its output queue filled
  std::int64_t served = 0;      // lines sent to clients
  std::int64_t passedOn = 0;    // verified clients' packets sent on
  std::int64_t unverified = 0;  // unverified clients' packets dropped
  std::int64_t filtered = 0;    // lines a client's filter held back
};

struct GateState {
  GateSettings settings;
  GateCounts counts;
  HeardList heard;
  PacketMemory<kGateMemory> toNet;
  PacketMemory<kGateMemory> toRf;
  PacketMemory<kGateMemory> digipeated;
  std::array<double, kRateMemory> toRfTimes{-1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1};  // a ring; -1 unused
  int toRfNext = 0;
  std::array<ServedClient, kServedClients> clients{};
  double keepAliveAt = -1;
  ServerCounts server;
  std::array<std::string, kGateLogRows> recent{};  // a ring of the last reasons
  int recentNext = 0;
};

}  // namespace kivo
