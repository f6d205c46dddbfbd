#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kivo {

struct State;
struct Platform;

// Where other subsystems reach the internet link without naming its
// routines; filled by InstallNetHooks. Empty: nothing happens (false).
struct NetHooks {
  // The communications terminal: command 'G' (GPS shares the line), 'T'
  // (TNC connect notice) or ' ', channel 1 (TNC) or 2 (internet), first line.
  std::function<void(State&, Platform&, char command, int channel, std::string_view line)>
      commTerminal;
  // The line-mode talk screen on the internet channel.
  std::function<void(State&, Platform&)> netTalk;
  // The dispatcher's first look at an extended key ("\0" + scan code): true
  // when it was one of the link's macro keys and has been used up.
  std::function<bool(State&, Platform&, std::string_view key)> extendedKey;
};

// What the internet link keeps between calls. The pass code and the server
// filter live in a file of their own (never in the configuration file) and
// are loaded on first use.
struct NetState {
  std::string passCode;
  std::string serverFilter;  // e.g. "r/39.0/-77.0/100"; empty: none
  bool credentialsLoaded = false;
  // The connect string went out: the access device's next connection report
  // is answered with the login line, once.
  bool loginPending = false;
  std::string terminalLine;  // the terminal's current received line, for that report
  NetHooks hooks;
};

}  // namespace kivo
