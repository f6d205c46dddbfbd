#include "decode/nmea_fields.h"

#include <algorithm>

#include "core/text_value.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;

namespace {

constexpr int kLongestLine = 512;

// DDMM.mm or DDDMM.mm with the point in its place, whole degrees and minutes in range.
bool ValidDegrees(std::string_view text, int degreeDigits, int maxDegrees) {
  for (int i = 0; i < Len(text); ++i) {
    const bool point = i == degreeDigits + 2;
    if (point ? text[static_cast<std::size_t>(i)] != '.'
              : !text::IsDigit(text[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return Val(Left(text, degreeDigits)) <= maxDegrees && Val(Mid(text, degreeDigits + 1, 2)) < 60;
}

}  // namespace

std::string FieldText(std::string_view line, int position, int n, char fill) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const char c = At(line, position + i);
    if (c == '\0' || c == ',' || c == '*') break;
    out += c;
  }
  out.resize(static_cast<std::size_t>(n), fill);
  return out;
}

bool IsBareNmea(std::string_view line) {
  if (At(line, 1) != '$' || At(line, 7) != ',') return false;
  for (int c = 2; c <= 6; ++c) {
    const char ch = At(line, c);
    if (!(text::IsDigit(ch) || (ch >= 'A' && ch <= 'Z'))) return false;
  }
  return true;
}

bool NextField(std::string_view line, int& position, bool& error) {
  if (position < 1 || position > kLongestLine) {
    error = true;
    position = 1;
    return false;
  }
  const int comma = InStr(position, line, ",");
  if (comma == 0) {
    error = true;
    return true;
  }
  position = comma + 1;
  const char next = At(line, position);
  if (next == ',' || next == '*' || next == '\0') error = true;
  return true;
}

std::string NmeaLatLon(std::string_view line, int& position, bool& error) {
  std::string text;
  NextField(line, position, error);
  const std::string lat = FieldText(line, position, 7, '0');
  NextField(line, position, error);
  const char ns = text::Upper(At(line, position));
  text += lat + FieldText(line, position, 1, ' ') + "/";
  NextField(line, position, error);
  const std::string lon = FieldText(line, position, 8, '0');
  NextField(line, position, error);
  const char ew = text::Upper(At(line, position));
  text += lon + FieldText(line, position, 1, ' ');
  // A receiver without a fix may send numbers that are no position at all.
  if (!ValidDegrees(lat, 2, 90) || !ValidDegrees(lon, 3, 180) || (ns != 'N' && ns != 'S') ||
      (ew != 'E' && ew != 'W')) {
    error = true;
  }
  return text;
}

std::string NmeaTime(std::string_view line, int& position, std::string_view zuluStamp) {
  const int comma = InStr(std::max(position, 1), line, ",");
  if (comma == 0) return "*******/";
  position = comma + 1;
  return "@" + std::string(Left(zuluStamp, 2)) + FieldText(line, position, 4, '0') + "z";
}

}  // namespace kivo
