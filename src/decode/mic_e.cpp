/*
 * Turns a Mic-E packet into a plain position line that replaces pkt.line behind the unchanged
 * header. The destination characters give the latitude, the hemispheres, the 100-degree offset and
 * the message code; the payload bytes give the longitude, course, speed and symbol. DecodeMicE
 * checks the destination first, then joins both halves, and hands telemetry over separately in
 * st.decode.micEText.
 */
#include "decode/mic_e.h"

#include <array>

#include "core/lat_lon_format.h"

namespace kivo {

using text::At;
using text::Code;
using text::From;
using text::Left;

namespace {

// Indexed by the message code. Three digits at the start of the destination set all three bits and
// give 7; three letters P-Z give 0.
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
  // Of the characters IsMicEDestination admits, only P-Y get this far: "P" (80) becomes "0" and
  // "Y" (89) becomes "9".
  if (Code(c) > '9') return {static_cast<char>(Code(c) - 32), 0, false};
  return {c, 1, false};
}

// Six characters of 0-9, A-L, P-Z, then the SSID or the end of the call:
// anything else carries no latitude.
bool IsMicEDestination(std::string_view line, int destCol) {
  if (destCol <= 0) return false;
  for (int i = 1; i <= 6; ++i) {
    const char c = At(line, destCol + i);
    if (!(text::IsDigit(c) || (c >= 'A' && c <= 'L') || (c >= 'P' && c <= 'Z'))) return false;
  }
  // Without this check a longer destination would pass on its first six characters alone.
  const char after = At(line, destCol + 7);
  return after == '-' || after == ',' || after == ':' || after == '\0';
}

std::string PadTelemetry(int value) {
  return "," + PadNumber(value, 3);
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
  // Characters 1 and 2 are whole degrees, so a blank there is not counted.
  for (int i = 2; i < 6; ++i) {
    if (c[static_cast<std::size_t>(i)].digit == ' ') ++d.ambiguity;
  }
  return d;
}

// e.g. N0CALL>S32U6T,WIDE2-1:`(_fn3Oj/]"4-}Mobile
void DecodeMicE(State& st, Platform& /*p*/, RcvPacket& pkt, std::string_view dest) {
  Tables& t = st.tables;
  // Cleared before the first return, so a rejected packet cannot leave the telemetry of an earlier
  // one behind.
  st.decode.micEText.clear();
  // The line stays as it came: no plain position, so it ends as a status.
  if (!IsMicEDestination(pkt.line, pkt.destCol)) return;
  const char form = pkt.P(1);
  const bool eForm = form == '`' || form == '\'';
  std::string_view formName = "Mic-E";
  if (form == 29) formName = "Mic-b";
  if (form == 28) formName = "Old-b";
  if (form == '\'') formName = "Old-E";

  const MicEDestination d = ReadMicEDestination(dest);
  const int h = pkt.headerEnd;
  const std::string& line = pkt.line;

  // In the example above, "(" (40) gives 12 degrees, "_" (95) gives 67 and "f" (102) gives 74, so
  // the raw text is "01267.74W"; the minutes fix below makes it "01207.74W".
  std::string lon = (d.offset ? "1" : "0") + TwoDigit(line, h + 2) + TwoDigit(line, h + 3) + "." +
                    TwoDigit(line, h + 4) + (d.east ? "E" : "W");
  // Degrees 180-189 stand for 100-109, and 190-199 for 0-9.
  if (Left(lon, 2) == "18") lon.replace(0, 2, "10");
  if (Left(lon, 2) == "19") lon.replace(0, 2, "00");
  if (lon[3] == '6') lon[3] = '0';
  // An ambiguous latitude digit blanks the same digit of the longitude minutes.
  constexpr std::array<int, 4> kLonDigitOf = {3, 4, 6, 7};
  constexpr std::array<int, 4> kLatDigitOf = {2, 3, 5, 6};
  for (std::size_t i = 0; i < 4; ++i) {
    if (d.latitude[static_cast<std::size_t>(kLatDigitOf[i])] == ' ') {
      lon[static_cast<std::size_t>(kLonDigitOf[i])] = ' ';
    }
  }

  // Codes from 108 up would read as a speed of 800 or more; 108 becomes 28 and reads as 00. The
  // line itself is changed because "line" refers to it and TwoDigit reads it again below.
  if (Code(pkt.P(5)) > 107) {
    pkt.line[static_cast<std::size_t>(h + 4)] = static_cast<char>(Code(pkt.P(5)) - 80);
  }
  const std::string d6 = TwoDigit(line, h + 6);
  // The middle byte is shared: its tens digit ends the speed, its units digit starts the course.
  // "n3O" gives 02, 23 and 51, hence "351/022".
  std::string courseSpeed =
      d6.substr(1, 1) + TwoDigit(line, h + 7) + "/" + TwoDigit(line, h + 5) + d6.substr(0, 1);
  // Takes 400 off the course: a leading 7 becomes 3.
  if (courseSpeed[0] > '3' && courseSpeed[0] <= '9')
    courseSpeed[0] = static_cast<char>(courseSpeed[0] - 4);

  const char symbol = pkt.P(8) != '\0' ? pkt.P(8) : ' ';
  char table = eForm ? pkt.P(9) : '/';
  if (table == '\0') table = '/';

  const int code = d.messageCode;
  std::string suffix = "/" + std::string(formName);
  if (d.custom) {
    // A custom message is no priority or emergency call.
    suffix += "/C" + std::to_string(code) + "/Custom-" + std::to_string(code) + "..";
  } else {
    suffix += "/M" + std::to_string(code) + "/" + std::string(MicEStatusText(code));
    const int row = t.currentStation;
    // Codes 6 and 7 raise the alarm. The row is checked because currentStation can be no valid
    // row.
    if (code >= 6 && row >= 0 && row < st.tables.StationRows()) {
      t.stationRecord[static_cast<std::size_t>(row)].SetAt(10, 'A');
      t.alarmStation = row;
    }
  }

  int commentStart = eForm ? 10 : 9;
  std::string telemetry;
  if (Code(pkt.P(9)) == 29) {
    telemetry = "T#MIC";
    for (int k = 10; k <= 14; ++k) telemetry += PadTelemetry(Code(pkt.P(k)));
    commentStart = 15;
  }
  // Five hexadecimal pairs in columns 11-20, so the comment starts at 21. Each of these telemetry
  // tests overwrites what an earlier one found.
  if (pkt.P(10) == '\'') {
    telemetry = "T#MIC";
    for (int k = 11; k <= 19; k += 2) telemetry += PadTelemetry(HexValue(line, h + k, 2));
    commentStart = 21;
  }
  // Two pairs only; they fill the first and third of the five values, the others become "---".
  if (pkt.P(10) == '`') {
    telemetry = "T#MIC" + PadTelemetry(HexValue(line, h + 11, 2)) + ",---" +
                PadTelemetry(HexValue(line, h + 13, 2)) + ",---,---";
    commentStart = 15;
  }
  st.decode.micEText = telemetry;

  const std::string comment(From(pkt.Payload(), commentStart));
  pkt.line = std::string(Left(pkt.line, h)) + "/" + t.zuluStamp + d.latitude + table + lon +
             symbol + courseSpeed + comment + suffix + std::string(24, ' ');
}

}  // namespace kivo
