#pragma once

#include <string>
#include <string_view>

#include "net/net_parts.h"
#include "platform/platform.h"

namespace kivo {

inline constexpr const char* kNetLoginFile = "\\KIVONET.PAS";

// The dumb-terminal screen on channel 1 (TNC) or 2 (internet). command 'G'
// gives the shared GPS/TNC line to the GPS meanwhile; line is shown first on
// the TNC screen ("*** CONN..." also enters converse with the caller).
void CommTerminal(NetParts& st, Platform& p, char command, int channel, std::string_view line);
// Expands the macro keys Alt-D, Alt-L, Alt-C and Alt-V into the stored dial,
// logon and connect strings and the login line, sent on the channel. The key
// becomes "" (ESC after Alt-C, which closes the terminal); others stay.
void TerminalKeys(NetParts& st, Platform& p, std::string& key, int channel);
// The dispatcher's first step for an extended key while an internet link is
// configured: true when the key was a macro key (it has been sent).
bool NetExtendedKey(NetParts& st, Platform& p, std::string_view key);
// The watchdog's reconnect: the connect string, as Alt-C sends it; on a link
// thought open the device is first told to hang up ("+++") and the redial
// follows a few seconds later.
void ReconnectInternet(NetParts& st, Platform& p);
// A line read from the internet channel: after a connect string, the access
// device's "CONNECTED to ..." is answered with the login line; a report of
// the connection closed or refused brings a redial a few seconds later; the
// server's "# logresp" sets the link's standing. pending is what the channel
// holds beyond the line (the report may wait there). True for a server
// comment ("#"), which is no packet.
bool NetLineRead(NetParts& st, Platform& p, std::string_view line, std::string_view pending = {});
// Every loop pass: the redial, when its pause is over.
void NetLinkPass(NetParts& st, Platform& p);
// The internet channel's port opened again by itself (a raw TCP port whose
// server hung up): a new connection, which gets the login line at once.
void NetPortReopened(NetParts& st, Platform& p);

// The line-mode talk screen on the internet channel.
void NetTalk(NetParts& st, Platform& p);
// SETUP-NET: connect, dial and logon strings, feed, ignore, server mode and
// period, pass code and server filter.
void NetMenu(NetParts& st, Platform& p);
// SETUP-GATES: the digipeater's mode, largest n and alias, the
// internet-to-radio gate and its hop limit; kept in SYSTEM/KIVO.INI.
void GateMenu(NetParts& st, Platform& p);
// e.g. "Digipeat fillin WIDEn-N to 2 alias none, to radio on within 2 hops"
std::string GateSummary(const GateSettings& g);

// "user " + own call + " pass " + pass code (-1, receive only, when none is
// stored) + " vers KIVOnet " + version, then " filter " + the filter when one
// is set. Servers want the program's name and version as two words.
std::string LoginLine(const NetParts& st);
// The same with the pass code masked, for the screen.
std::string MaskedLoginLine(const NetParts& st);
// Masks "pass <code>" wherever it appears in text.
std::string MaskPassCode(std::string_view text, std::string_view passCode);

// The pass code and filter file (owner-only); loading is done once.
void LoadNetCredentials(NetParts& st, Platform& p);
int SaveNetCredentials(NetParts& st, Platform& p);
// A pass code as the servers take it: up to five digits, or "-1".
bool ValidPassCode(std::string_view code);
// A filter typed or read: control characters and outer blanks removed.
std::string CleanFilter(std::string_view text);

}  // namespace kivo
