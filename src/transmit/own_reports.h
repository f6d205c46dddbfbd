#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "transmit/transmit_parts.h"

namespace kivo {

// The own position report cut out of the own record, in one of two forms:
// "@" + time + position + symbol + rest of the row for moving stations and
// weather stations, "=" + position + ... otherwise (latitude at character 9
// or 2 of the text).
struct PositReport {
  std::string text;
  int latOffset = 2;
  bool plain = true;
};
// Chooses the form; the plain form first stamps columns 11-18 with "@" + zulu.
PositReport MakePositReport(Record80& own, std::string_view zuluStamp);
// True when position, symbol or comment differ from the last report's
// (time stamp and course/speed do not count).
bool PositChanged(std::string_view text, std::string_view lastPosit, int latOffset);

// One position pass: sends when due (or forced by XMT) and advances the schedule.
void SendPosit(TransmitParts& st, Platform& p);
// One status pass: sends the own status line from column 18 when due or forced.
void SendStatus(TransmitParts& st, Platform& p);
// One own object (row with "+" or "_" in column 11) when due or forced.
void SendObject(TransmitParts& st, Platform& p, int row);
// Every own object of the station table.
void ObjectPass(TransmitParts& st, Platform& p);

// The object packet: name, "*" (live) or "_" (killed), columns 12-80.
std::string ObjectText(const Record80& row);

// Latitude and longitude entry on an 18-character position text (latitude,
// table, longitude). Takes degrees and minutes ("3857.00N") or decimal
// degrees ("38.95", "-76.48", "38.95N"); anything else or out of range is
// refused on the prompt row and asked again. False when nothing was entered
// and the text holds no position of its own, or when Escape left either half
// (then it is left as it was).
bool PositionEntry(TransmitParts& st, Platform& p, std::string& text18);
// One typed latitude or longitude as its field ("3857.00N", "07629.00W");
// nothing when refused. The current hemisphere letter is kept for a
// degrees-and-minutes answer without one.
std::optional<std::string> LatitudeText(const std::string& answer, char current);
std::optional<std::string> LongitudeText(const std::string& answer, char current);
// PositionEntry on the own record (row 0, columns 19-36).
void OwnPositionEntry(TransmitParts& st, Platform& p);

}  // namespace kivo
