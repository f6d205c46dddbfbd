#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The code of the character at a 1-based column minus 28, as two digits with
// a leading zero (the last two when there are more).
std::string TwoDigit(std::string_view line, int column);

// The value of count hexadecimal digits read from a 1-based column; any
// character other than "0"-"9" and "A"-"F" counts 0.
int HexValue(std::string_view text, int start, int count);

// What the six destination characters of a Mic-E packet carry.
struct MicEDestination {
  std::string latitude;  // DDMM.mmN; a blank digit for position ambiguity
  int messageCode = 0;   // 0 "Off duty.." .. 7 "EMERGENCY!"
  bool custom = false;   // a custom message (destination "A"-"K" in the first three)
  bool offset = false;   // longitude degrees 100 and up
  bool east = false;
  int ambiguity = 0;  // blank latitude digits among the minutes
};
MicEDestination ReadMicEDestination(std::string_view dest);

// The 10-character status text of a message code.
std::string_view MicEStatusText(int code);

}  // namespace kivo
