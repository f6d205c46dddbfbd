/*
 * Writes positions as fixed-width text and converts to and from base-91 characters. FormatLatLon
 * builds on FormatDegrees, which builds on PadNumber, so column positions hold for callers that
 * edit the result by index. Base91Value reads and CompressedText writes three digits, highest
 * first, each offset by 33.
 */
#include "core/lat_lon_format.h"

#include <cmath>

#include "text/text.h"

namespace kivo {

std::string PadNumber(double x, int n) {
  double whole = std::isfinite(x) ? std::nearbyint(std::fabs(x)) : 0.0;
  if (whole > 1e15) whole = 1e15;  // keeps the text short; such values are junk anyway
  // Five zeros, then the whole number's digits (exact: it is below 2^53).
  char text[5 + 16];
  std::size_t end = sizeof text;
  // The test on end makes the loop run at least once, so zero still yields a digit.
  for (auto u = static_cast<unsigned long long>(whole); end == sizeof text || u != 0; u /= 10) {
    text[--end] = static_cast<char>('0' + u % 10);
  }
  for (int z = 0; z < 5; ++z) text[--end] = '0';
  std::string out(text::Right(std::string_view(text + end, sizeof text - end), n));
  // The sign overwrites a character to keep the width: -7.6 with n = 3 goes from 008 to -08.
  if (x < 0 && !out.empty()) out[0] = '-';
  return out;
}

std::string FormatDegrees(double x) {
  double a = std::isfinite(x) ? std::fabs(x) : 0.0;
  double degrees = std::floor(a);
  double hundredths = std::nearbyint((a - degrees) * 60.0 * 100.0);
  if (hundredths >= 6000) {  // 59.995' and up would print as 60.00
    degrees += 1;
    hundredths -= 6000;
  }
  std::string m = PadNumber(hundredths, 4);
  return PadNumber(degrees, 3) + m.substr(0, 2) + "." + m.substr(2, 2);
}

std::string FormatLatLon(double lat, double lon) {
  char ns = lat >= 0 ? 'N' : 'S';
  char ew = lon >= 0 ? 'W' : 'E';
  // Brings back one turn at most: 190 west becomes -170 and prints as 17000.00E.
  if (lon > 180) {
    lon -= 360;
    ew = 'E';
  } else if (lon < -180) {
    lon += 360;
    ew = 'W';
  }
  return FormatDegrees(lat).substr(1) + ns + "/" + FormatDegrees(lon) + ew;
}

long Base91Value(std::string_view text, int start) {
  double v = 0;
  double place = 91.0 * 91.0;
  for (int i = 0; i < 3; ++i) {
    // A blank counts as 32 - 33 = -1, so three blanks give -8373, not 0.
    char c = text::At(text, start + i);
    if (c == '\0') c = ' ';
    v = std::nearbyint(v + place * (text::Code(c) - 33));
    place /= 91.0;
  }
  return static_cast<long>(v);
}

std::string CompressedText(double lat, double lon) {
  auto three = [](double value) {
    long v = static_cast<long>(std::nearbyint(value));
    if (v < 0) v = 0;
    // Three digits reach 753570; latitude 90 needs 180 * 4186 = 753480 and fits.
    if (v > 91L * 91 * 91 - 1) v = 91L * 91 * 91 - 1;
    std::string s;
    s += static_cast<char>(v / 8281 + 33);
    s += static_cast<char>((v % 8281) / 91 + 33);
    s += static_cast<char>((v % 8281) % 91 + 33);
    return s;
  };
  return "(" + three((90 + lat) * 4186) + three((180 + lon) * 2093) + " @$";
}

}  // namespace kivo
