#include "decode/compressed.h"

#include <algorithm>
#include <cmath>

#include "core/lat_lon_format.h"
#include "text/text.h"

namespace kivo {

namespace {

constexpr int kLength = 13;
// Some trackers end the report after the symbol code, without "cs" and type.
constexpr int kShortLength = 10;

bool IsBase91(char c) {
  return c >= '!' && c <= '{';
}

int Digit91(char c) {
  return static_cast<unsigned char>(c) - 33;
}

double Base91Four(std::string_view s) {
  double v = 0;
  for (char c : s) v = v * 91 + Digit91(c);
  return v;
}

char TableOf(char t) {
  // Overlay digits travel as "a"-"j": a digit here would start a plain latitude.
  if (t >= 'a' && t <= 'j') return static_cast<char>('0' + (t - 'a'));
  return t;
}

// What the "cs" pair says: course/speed or range in the extension's place,
// or an altitude for the comment.
void ReadCourseSpeed(char c, char s, char type, std::string& extension, std::string& altitude) {
  if (c == ' ' || !IsBase91(c) || !IsBase91(s)) return;
  const int cs = Digit91(c);
  const int ss = Digit91(s);
  // The compression type's NMEA source bits: GGA carries the altitude.
  if (type >= '!' && type <= '|' && ((Digit91(type) >> 3) & 3) == 2) {
    // The top of the scale would not fit the six digits.
    altitude = "/A=" + PadNumber(std::min(std::pow(1.002, cs * 91 + ss), 999999.0), 6);
    return;
  }
  if (c == '{') {
    extension = "RNG" + PadNumber(2 * std::pow(1.08, ss), 4);
    return;
  }
  if (cs <= 89) {
    const int course = cs == 0 ? 360 : cs * 4;
    extension = PadNumber(course, 3) + "/" + PadNumber(std::min(std::pow(1.08, ss) - 1, 999.0), 3);
  }
}

// DDMM.mm (or DDDMM.mm) in ten-thousandths of a minute; -1 when it is not all digits.
long TenThousandths(std::string_view text) {
  long minutes = 0;
  for (char c : text) {
    if (c == '.') continue;
    if (!text::IsDigit(c)) return -1;
    minutes = minutes * 10 + (c - '0');
  }
  // minutes now holds DDMMmm as one number: degrees, minutes, hundredths.
  const long degrees = minutes / 10000;
  return (degrees * 6000 + minutes % 10000) * 100;
}

std::string FromTenThousandths(long v, int degreeDigits) {
  long hundredths = (v + 50) / 100;
  const long degrees = hundredths / 6000;
  hundredths %= 6000;
  const std::string m = PadNumber(static_cast<double>(hundredths), 4);
  return PadNumber(static_cast<double>(degrees), degreeDigits) + m.substr(0, 2) + "." +
         m.substr(2, 2);
}

// The extra ten-thousandths of a minute of one DAO character, -1 when it is none.
int DaoExtra(char datum, char c) {
  if (datum >= 'A' && datum <= 'Z') {
    if (c == ' ') return 0;
    return text::IsDigit(c) ? (c - '0') * 10 : -1;
  }
  if (c == ' ') return 0;
  if (!IsBase91(c)) return -1;
  return static_cast<int>(std::lround(Digit91(c) * 100.0 / 91.0));
}

}  // namespace

bool IsCompressedPosition(std::string_view text) {
  if (text::Len(text) < kLength && text::Len(text) != kShortLength) return false;
  const char table = text[0];
  if (!(table == '/' || table == '\\' || (table >= 'A' && table <= 'Z') ||
        (table >= 'a' && table <= 'j'))) {
    return false;
  }
  for (int i = 1; i <= 8; ++i) {
    if (!IsBase91(text[static_cast<std::size_t>(i)])) return false;
  }
  const char symbol = text[9];
  if (symbol < '!' || symbol > '~') return false;
  const double lat = 90 - Base91Four(text.substr(1, 4)) / 380926.0;
  const double lon = -180 + Base91Four(text.substr(5, 4)) / 190463.0;
  return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

// e.g. /5L!!<*e7>7P[  becomes  4930.00N/07245.00W>088/036
std::string ExpandCompressed(std::string_view text) {
  if (!IsCompressedPosition(text)) return std::string(text);
  const double lat = 90 - Base91Four(text.substr(1, 4)) / 380926.0;
  const double lon = -180 + Base91Four(text.substr(5, 4)) / 190463.0;
  std::string position = FormatLatLon(lat, -lon);
  position[8] = TableOf(text[0]);
  if (text::Len(text) == kShortLength) return position + text[9];
  std::string extension;
  std::string altitude;
  ReadCourseSpeed(text[10], text[11], text[12], extension, altitude);
  return position + text[9] + extension + altitude + std::string(text.substr(kLength));
}

// e.g. ...4903.50N/07201.75W>Mobile !W73!  gives 4903.51N/07201.75W, "Mobile "
void ApplyDao(std::string& record, int commentFrom) {
  const int len = text::Len(record);
  for (int c = std::max(commentFrom, 1); c + 4 <= len; ++c) {
    const auto at = [&record](int col) { return record[static_cast<std::size_t>(col - 1)]; };
    const std::size_t bang = record.find('!', static_cast<std::size_t>(c - 1));
    if (bang == std::string::npos) return;
    c = static_cast<int>(bang) + 1;
    if (c + 4 > len) return;
    if (at(c + 4) != '!') continue;
    const char datum = at(c + 1);
    if (!((datum >= 'A' && datum <= 'Z') || (datum >= 'a' && datum <= 'z'))) continue;
    const int latExtra = DaoExtra(datum, at(c + 2));
    const int lonExtra = DaoExtra(datum, at(c + 3));
    if (latExtra < 0 || lonExtra < 0) continue;
    const long lat = TenThousandths(text::Mid(record, 19, 7));
    const long lon = TenThousandths(text::Mid(record, 28, 8));
    if (lat >= 0 && lon >= 0 && len >= 36) {
      record.replace(18, 7, FromTenThousandths(lat + latExtra, 2));
      record.replace(27, 8, FromTenThousandths(lon + lonExtra, 3));
    }
    record.erase(static_cast<std::size_t>(c - 1), 5);
    return;
  }
}

}  // namespace kivo
