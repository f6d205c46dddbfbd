#pragma once

#include <string>
#include <string_view>

#include "decode/decode_result.h"
#include "net/net_parts.h"
#include "platform/platform.h"

namespace kivo {

inline constexpr double kKeepAliveSec = 20;

// The published pass-code hash of a call: its SSID dropped, upper-cased;
// from 0x73e2, each pair of characters XORs in the first shifted left 8
// and the second; the result ANDed with 0x7fff.
int AprsPassCode(std::string_view call);

// "user CALL pass CODE vers SOFTWARE VERSION [filter ...]"
struct ClientLogin {
  bool ok = false;
  std::string call, pass, software;
  std::string filter;  // the words after "filter"
};
ClientLogin ParseClientLogin(std::string_view line);
// True when the pass code is the call's hash (-1 or anything else: receive only).
bool LoginVerified(const ClientLogin& login);
// e.g. "# logresp N0CALL verified, server K1NET"
std::string LogrespLine(std::string_view call, bool verified, std::string_view serverCall);

// A line heard as the port's clients get it: from the radio with
// ",qAR,OWNCALL" after its path; from the internet as it came. Empty for a
// line the clients do not get (no packet, or NOGATE, RFONLY, TCPXX).
std::string ServedLine(std::string_view line, bool fromRadio, std::string_view ownCall);

// Every loop pass: new clients, their logins and lines, keep-alives. A
// verified client's packet goes on as if it came from the internet link:
// to the server (when logged in verified), to the other clients, and to the
// radio as the igate rules allow. An unverified client's are dropped.
void ServeClients(NetParts& st, Platform& p);
// A line heard, to every logged-in client its filter lets it through to;
// the position and symbol the station decoded from it (r) go to the filters.
void ServeHeard(NetParts& st, Platform& p, std::string_view line, bool fromRadio,
                const DecodeResult& r);

}  // namespace kivo
