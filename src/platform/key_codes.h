#pragma once

#include <array>
#include <cstdint>

// The codes a PC keyboard gives, named once for every part of the station.
// platform/key_table.cpp tells which key and modifier gives which code.
namespace kivo {

// Keys that arrive as a character.
namespace ascii {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
}  // namespace ascii

// Scan codes. The extended keys arrive with no character and are told apart
// by these alone.
namespace scan {
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlPgUp = 132;

// The letter keys A to Z; Alt with a letter gives its scan code alone.
inline constexpr std::array<uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                     36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                     31, 20, 22, 47, 17, 45, 21, 44};
// Alt with an upper-case letter; 0 for anything else.
constexpr uint8_t Alt(char letter) {
  return letter >= 'A' && letter <= 'Z' ? kLetters[static_cast<std::size_t>(letter - 'A')] : 0;
}
}  // namespace scan

}  // namespace kivo
