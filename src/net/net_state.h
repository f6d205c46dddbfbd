#pragma once

#include <array>
#include <string>

#include "platform/redial_schedule.h"
#include "transmit/internet_link.h"

namespace kivo {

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
