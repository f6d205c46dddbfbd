#pragma once

#include <string>

#include "core/fixed_row.h"
#include "net/net_link.h"
#include "support/test_station.h"

namespace kivo::test {

// A station with a TNC on channel 1 and the internet link on channel 2, both
// in memory, and the own call set.
struct NetStation : TestStation {
  explicit NetStation(const std::string& call = "K1ABCD") {
    Settings& s = state.settings;
    s.tncPresent = -1;
    s.telnetPresent = -1;
    s.tncBaud = "9600";
    for (int row = 1; row <= 9; ++row) s.savedPaths[static_cast<std::size_t>(row)] = "*";
    state.tables.stationRecord[0].Put(rec::kCall, call);
    state.net.credentialsLoaded = true;  // no pass code file unless a test writes one
    serial.Open(1, "COM1:", 9600);
    serial.Open(2, "COM2:", 9600);
  }
  // The key text of an extended key.
  static std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
};

// Scan codes of the link's keys.
inline constexpr int kAltD = 32, kAltL = 38, kAltC = 46, kAltV = 47, kAltX = 45, kF8 = 66;

}  // namespace kivo::test
