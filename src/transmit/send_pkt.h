#pragma once

#include <string>

#include "platform/platform.h"
#include "transmit/transmit_parts.h"

namespace kivo {

// The one exit for own packets. The payload is the information field alone
// (trailing blanks are removed in place): the internet link gets it with the
// own call and ">APRS,TCPIP*:", the TNC in converse mode gets it bare. A
// nonzero selector asks for the radio copy (1 for everything, 2 for status).
void SendPkt(TransmitParts& st, Platform& p, int selector, std::string& payload);

// A line for the internet link (carriage return included). While the link is
// down or a new connection has no login yet, it waits (the oldest of a full
// store goes first) and ReleaseInternet sends it after the login line.
void WriteInternet(TransmitParts& st, Platform& p, const std::string& line);
void ReleaseInternet(TransmitParts& st, Platform& p);

// The own call: row 0 columns 1-9 without trailing blanks.
std::string OwnCall(const TransmitParts& st);

}  // namespace kivo
