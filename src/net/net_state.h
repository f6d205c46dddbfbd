#pragma once

#include <array>
#include <string>

#include "platform/redial_schedule.h"

namespace kivo {

// The internet link as the access device and the server report it.
enum class NetLink {
  kUnknown,     // nothing heard yet: writes go straight out
  kDown,        // the device reported the connection closed or refused
  kDialling,    // the connect string went out
  kConnected,   // the device reported the connection open; no login yet
  kLoggedIn,    // the login line went out; no answer yet
  kVerified,    // "# logresp CALL verified"
  kUnverified,  // "# logresp CALL unverified" (own packets are dropped by the server)
  kRefused,     // the server refused the login
};

inline constexpr int kNetHoldCapacity = 32;  // own lines waiting for the login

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

  NetLink link = NetLink::kUnknown;
  // Lines due on the link while no login has gone out on this connection.
  std::array<std::string, kNetHoldCapacity> held;
  int heldCount = 0;
  // The redial after a dropped link: due redialPause seconds after redialFrom.
  bool redialDue = false;
  double redialFrom = 0;
  double redialPause = 0;
  // The pauses between redials, reset by a login the server answered;
  // seeded from the host at the first loss.
  RedialSchedule redial{1};
  bool redialSeeded = false;
};

}  // namespace kivo
