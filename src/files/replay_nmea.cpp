/*
 * Turns a raw NMEA RMC or GGA sentence into the station record text that the replay draws.
 * NmeaRecord checks the sum, splits the fields, picks them by sentence kind and converts the
 * position; a failed step gives an empty string, which the caller takes as no record.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/lat_lon_format.h"
#include "core/text_value.h"
#include "files/replay.h"

namespace kivo {
namespace {

// Empty fields are kept, so "A,,B" gives three and the positions stay fixed. There is at least one
// field even for empty text.
std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = s.find(',');
    out.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) return out;
    s.remove_prefix(comma + 1);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Strips "*hh"; false when the checksum is there and wrong.
bool CheckSum(std::string_view& body) {
  const std::size_t star = body.rfind('*');
  if (star == std::string_view::npos) return true;
  // Both hex digits must be present after the star.
  if (star + 3 > body.size()) return false;
  const int hi = HexDigit(body[star + 1]);
  const int lo = HexDigit(body[star + 2]);
  if (hi < 0 || lo < 0) return false;
  unsigned sum = 0;
  // The sum is the XOR of the characters between '$' and '*', both left out.
  for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(body[i]);
  body = body.substr(0, star);
  return static_cast<int>(sum) == hi * 16 + lo;
}

// "4807.038","N" as degrees north (or west) positive; false when not a number.
bool Degrees(std::string_view value, std::string_view hemi, char negative, double& out) {
  if (value.empty() || hemi.size() != 1) return false;
  const double v = Val(value);
  // 4807.038 splits into 48 degrees and 7.038 minutes, giving 48.1173.
  const double deg = std::floor(v / 100) + std::fmod(v, 100) / 60;
  out = (hemi[0] == negative) ? -deg : deg;
  return true;
}

}  // namespace

std::string NmeaRecord(std::string_view sentence) {
  if (sentence.size() < 7 || sentence[0] != '$') return {};
  if (!CheckSum(sentence)) return {};
  const std::vector<std::string_view> f = Fields(sentence);
  // Six characters are '$', a two-letter talker and the three-letter kind.
  if (f[0].size() != 6) return {};
  const std::string_view kind = f[0].substr(3);
  std::string_view time, latText, latHemi, lonText, lonHemi, date;
  double speed = 0, course = 0;
  if (kind == "RMC" && f.size() >= 10) {
    if (f[2] != "A") return {};
    time = f[1];
    latText = f[3], latHemi = f[4], lonText = f[5], lonHemi = f[6];
    speed = Val(f[7]);
    course = Val(f[8]);
    date = f[9];
  } else if (kind == "GGA" && f.size() >= 7) {
    if (Val(f[6]) < 1) return {};
    time = f[1];
    latText = f[2], latHemi = f[3], lonText = f[4], lonHemi = f[5];
  } else {
    return {};
  }
  double lat = 0, lon = 0;
  if (!Degrees(latText, latHemi, 'S', lat) || !Degrees(lonText, lonHemi, 'E', lon)) return {};
  // Written as negated comparisons so that NaN is refused too.
  if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180) || time.size() < 4) return {};
  // Date 230394 with time 123519 gives the stamp "231235z"; GGA has no date, so its day is "00".
  const std::string day = date.size() >= 2 ? std::string(date.substr(0, 2)) : "00";
  const std::string stamp = day + std::string(time.substr(0, 4)) + "z";
  return PadKey("GPS") + " /" + stamp + FormatLatLon(lat, lon) + ">" + PadNumber(course, 3) + "/" +
         PadNumber(speed, 3) + "NMEA";
}

}  // namespace kivo
