#include "decode/nmea_fields.h"

#include <algorithm>
#include <cstring>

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
  // Every character checked is a digit: their values are read as they stand.
  auto digits = [&text](int from, int n) {
    int v = 0;
    for (int i = from; i < from + n && i < Len(text); ++i) {
      v = v * 10 + (text[static_cast<std::size_t>(i)] - '0');
    }
    return v;
  };
  return digits(0, degreeDigits) <= maxDegrees && digits(degreeDigits, 2) < 60;
}

// Appends FieldText's characters to out; returns where they start.
std::size_t AppendField(std::string& out, std::string_view line, int position, int n, char fill) {
  const std::size_t at = out.size();
  int taken = 0;
  if (position >= 1 && position <= Len(line)) {
    std::string_view field = line.substr(static_cast<std::size_t>(position - 1));
    field = field.substr(0, static_cast<std::size_t>(n));
    // The field ends at a comma, the checksum's "*" or a NUL, whichever comes first.
    for (const char end : {',', '*', '\0'}) {
      if (const void* stop = std::memchr(field.data(), end, field.size())) {
        field = field.substr(
            0, static_cast<std::size_t>(static_cast<const char*>(stop) - field.data()));
      }
    }
    taken = Len(field);
    out.append(field);
  }
  out.append(static_cast<std::size_t>(n - taken), fill);
  return at;
}

}  // namespace

std::string FieldText(std::string_view line, int position, int n, char fill) {
  std::string out;
  if (n <= 0) return out;
  AppendField(out, line, position, n, fill);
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
  NmeaLatLon(line, position, error, text);
  return text;
}

void NmeaLatLon(std::string_view line, int& position, bool& error, std::string& text) {
  text.clear();
  text.reserve(18);
  NextField(line, position, error);
  AppendField(text, line, position, 7, '0');
  NextField(line, position, error);
  const char ns = text::Upper(At(line, position));
  AppendField(text, line, position, 1, ' ');
  text += '/';
  NextField(line, position, error);
  const std::size_t lonAt = AppendField(text, line, position, 8, '0');
  NextField(line, position, error);
  const char ew = text::Upper(At(line, position));
  AppendField(text, line, position, 1, ' ');
  const std::string_view lat = std::string_view(text).substr(0, 7);
  const std::string_view lon = std::string_view(text).substr(lonAt, 8);
  // A receiver without a fix may send numbers that are no position at all.
  if (!ValidDegrees(lat, 2, 90) || !ValidDegrees(lon, 3, 180) || (ns != 'N' && ns != 'S') ||
      (ew != 'E' && ew != 'W')) {
    error = true;
  }
}

std::string NmeaTime(std::string_view line, int& position, std::string_view zuluStamp) {
  const int comma = InStr(std::max(position, 1), line, ",");
  if (comma == 0) return "*******/";
  position = comma + 1;
  std::string text(1, '@');
  text.append(Left(zuluStamp, 2));
  AppendField(text, line, position, 4, '0');
  text += 'z';
  return text;
}

}  // namespace kivo
