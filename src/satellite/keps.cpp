#include "satellite/keps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kivo {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Left(std::string_view s, std::size_t n) {
  return s.substr(0, std::min(n, s.size()));
}

// A record starts at a line beginning "Satellite:" in any case.
bool StartsRecord(std::string_view line) {
  constexpr std::string_view kTag = "SATELLITE:";
  if (line.size() < kTag.size()) return false;
  for (std::size_t i = 0; i < kTag.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kTag[i]) return false;
  }
  return true;
}

// The value of a record line starts two characters after its first colon,
// whatever the label before it; a line without a colon has no value.
std::string_view ValueOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon + 2 > line.size()) return {};
  return line.substr(colon + 2);
}

float Single(std::string_view text) {
  return static_cast<float>(KepsNumber(text));
}

// Lines 2..12 of a record; value[0] is the name line's.
void StoreRecord(SatRow& row, const std::array<std::string_view, 12>& value) {
  row = SatRow{};
  row.name = std::string(Trim(Left(value[0], 16)));
  row.catalog = std::string(TrimLeft(Left(value[1], 6)));
  // e.g. "95247.20219120": two digits of year, then the day with its fraction.
  const std::string_view epoch = TrimLeft(value[2]);
  row.epochYear = static_cast<float>(EpochFullYear(static_cast<int>(KepsNumber(Left(epoch, 2)))));
  row.epochDay = epoch.size() > 2 ? KepsNumber(epoch.substr(2)) : 0;
  row.elementSet = std::string(Left(TrimLeft(value[3]), 16));
  row.inclination = Single(value[4]);
  row.ascendingNode = Single(value[5]);
  row.eccentricity = Single(value[6]);
  row.perigee = Single(value[7]);
  row.meanAnomaly = Single(value[8]);
  row.meanMotion = KepsNumber(value[9]);
  row.decayRate = KepsNumber(value[10]);
  row.epochRevolution = Single(value[11]);
}

}  // namespace

double KepsNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  std::size_t end = i;
  // An exponent counts only when a digit follows its letter (and sign).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  std::string number(text.substr(start, end - start));
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

int EpochFullYear(int twoDigits) {
  return twoDigits < 57 ? 2000 + twoDigits : 1900 + twoDigits;
}

SatRow BuiltInSatellite() {
  SatRow mir;
  mir.name = "MIR";
  mir.catalog = "16609";
  mir.epochYear = 1995;
  mir.epochDay = 247.2021912;
  mir.inclination = 51.6459f;
  mir.ascendingNode = 122.0823f;
  mir.eccentricity = 0.0003414f;
  mir.perigee = 62.1935f;
  mir.meanAnomaly = 297.9402f;
  mir.meanMotion = 15.57354527;
  mir.decayRate = 0.00002788;
  mir.epochRevolution = 54524;
  return mir;
}

int ReadKeps(SatelliteState& sat, const std::vector<std::string>& lines) {
  int n = 0;
  std::size_t i = 0;
  while (n < kSatCapacity && i < lines.size()) {
    if (!StartsRecord(lines[i])) {
      ++i;
      continue;
    }
    std::array<std::string_view, 12> value{};
    value[0] = ValueOf(lines[i++]);
    // A record cut short (by the end of the file or by the next record's
    // first line) still counts; its missing fields read as empty.
    for (std::size_t k = 1; k < value.size() && i < lines.size() && !StartsRecord(lines[i]); ++k) {
      value[k] = ValueOf(lines[i++]);
    }
    // The checksum line is not checked; files without one go straight on.
    if (i < lines.size() && !StartsRecord(lines[i])) ++i;
    StoreRecord(sat.satTable[static_cast<std::size_t>(n + 1)], value);
    ++n;
  }
  return n;
}

int SetUpSatTable(State& st, Files& files) {
  SatelliteState& sat = st.satellite;
  if (sat.satLoadState == 0) {
    sat.satTable.fill(SatRow{});
    sat.satTable[1] = BuiltInSatellite();
    sat.satCount = 1;
    sat.satLoadState = 99;
  }
  if (sat.satLoadState != 99) return 0;
  st.error.traceText = "Keps file has leading text line causing problems...";
  st.error.fileName = std::string(kKepsFileName);
  sat.satLoadState = -1;
  sat.satCount = 0;
  std::vector<std::string> lines;
  const int code = files.ReadLines(kKepsFileName, lines);
  if (code != 0) return code;
  sat.satCount = ReadKeps(sat, lines);
  return 0;
}

}  // namespace kivo
