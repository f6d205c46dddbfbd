#include "decode/mic_e_fields.h"

#include <array>

#include "core/lat_lon_format.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::Code;

namespace {

constexpr std::array<std::string_view, 8> kStatusTexts = {"Off duty..", "Enroute...", "In Service",
                                                          "Returning.", "Committed.", "Special...",
                                                          "PRIORITY..", "EMERGENCY!"};

// One destination character: its latitude digit and its flag (1 for the
// digit forms that mean south, no offset, east and a set message bit).
struct DestChar {
  char digit;
  int flag;
  bool custom;
};

DestChar ReadDestChar(char c) {
  if (c == '\0') return {' ', 1, false};
  if (text::IsDigit(c)) return {c, 1, false};
  // Trackers of today send "A"-"K" for custom messages and "K", "L", "Z"
  // for a digit blanked by position ambiguity.
  if (c >= 'A' && c <= 'J') return {static_cast<char>('0' + (c - 'A')), 0, true};
  if (c == 'K') return {' ', 0, true};
  if (c == 'L') return {' ', 1, false};
  if (c == 'Z') return {' ', 0, false};
  if (Code(c) > '9') return {static_cast<char>(Code(c) - 32), 0, false};
  return {c, 1, false};
}

}  // namespace

std::string TwoDigit(std::string_view line, int column) {
  const char c = At(line, column);
  return PadNumber(c == '\0' ? 0 : Code(c) - 28, 2);
}

int HexValue(std::string_view text, int start, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = At(text, start + i);
    int digit = 0;
    if (text::IsDigit(c)) {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    value = value * 16 + digit;
  }
  return value;
}

std::string_view MicEStatusText(int code) {
  return (code >= 0 && code < 8) ? kStatusTexts[static_cast<std::size_t>(code)] : "";
}

MicEDestination ReadMicEDestination(std::string_view dest) {
  MicEDestination d;
  std::array<DestChar, 6> c{};
  for (int i = 0; i < 6; ++i) c[static_cast<std::size_t>(i)] = ReadDestChar(At(dest, i + 1));
  d.latitude = {c[0].digit, c[1].digit, c[2].digit, c[3].digit, '.', c[4].digit, c[5].digit};
  d.latitude += c[3].flag ? 'S' : 'N';
  d.messageCode = 4 * c[0].flag + 2 * c[1].flag + c[2].flag;
  d.custom = c[0].custom || c[1].custom || c[2].custom;
  d.offset = c[4].flag == 0;
  d.east = c[5].flag == 1;
  for (int i = 2; i < 6; ++i) {
    if (c[static_cast<std::size_t>(i)].digit == ' ') ++d.ambiguity;
  }
  return d;
}

}  // namespace kivo
