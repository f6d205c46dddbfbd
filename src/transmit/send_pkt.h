#pragma once

#include <string>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The one exit for own packets. The payload is the information field alone
// (trailing blanks are removed in place): the internet link gets it with the
// own call and ">APRS,TCPIP*:", the TNC in converse mode gets it bare. A
// nonzero selector asks for the radio copy (1 for everything, 2 for status).
void SendPkt(State& st, Platform& p, int selector, std::string& payload);

// The own call: row 0 columns 1-9 without trailing blanks.
std::string OwnCall(const State& st);

}  // namespace kivo
