#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/gate_state.h"
#include "core/heard_line.h"

namespace kivo {

inline constexpr double kRfHeardWindowSec = 30 * 60;  // "heard on the radio recently"
inline constexpr double kRfDupeSec = 30;
inline constexpr double kPositionSpacingSec = 30 * 60;
inline constexpr int kRfPerMinute = 6;
inline constexpr int kRfPerFiveMinutes = 10;

// What the internet-to-radio gate knows when a line comes from the internet.
struct RfGateInput {
  std::string_view ownCall;
  bool verified = false;     // logged in verified
  bool canTransmit = false;  // a TNC, the transmitter on, no server mode
  int maxHops = 2;
  double now = 0;
  const HeardCall* addressee = nullptr;  // where the addressee was heard; null never
  double sameSentAt = -1;                // the same message last sent to the radio; -1 never
  int sentLastMinute = 0;
  int sentLastFiveMinutes = 0;
};

// The addressee of a message, ack or rej ":N1RFA    :Hello{7": upper case,
// blanks dropped; empty when the payload is no message.
std::string MessageAddressee(std::string_view payload);
// e.g. "}K2BBB>APRS,TCPIP,K1NET*::N1RFA    :Hello RF station{7"
std::string ThirdParty(std::string_view source, std::string_view dest, std::string_view ownCall,
                       std::string_view payload);
// Gate a line from the internet to the radio? Only messages (and their acks
// and rejs) to a station heard on the radio within 30 minutes, within the
// hop limit and not heard on the internet since; never to or from the own
// call or off a TCPXX, NOGATE or RFONLY path; one copy in 30 s; at most 6 a
// minute and 10 in 5 minutes.
GateDecision DecideToRf(std::string_view line, const RfGateInput& in);

// How many of the kept send times fall within the last `seconds`.
int SentWithin(const std::array<double, kRateMemory>& times, double now, double seconds);

// Where a line came from: the radio, the internet, or the internet from
// another igate's radio (qAR, qAo): that station is no internet station.
enum class HeardVia { kRadio, kInternet, kGatedElsewhere };
// Notes a call heard, with its hop count on the radio, and from the
// internet its latest position line ("DST:payload") when the line carried
// one. The entry touched longest ago makes room for a new call.
void NoteHeard(HeardList& heard, std::string_view call, HeardVia via, int hops, double now,
               std::string_view position = {});
// The way an internet line's path says it reached the internet.
HeardVia InternetVia(std::string_view path);
HeardCall* FindHeard(HeardList& heard, std::string_view call);
const HeardCall* FindHeard(const HeardList& heard, std::string_view call);

}  // namespace kivo
