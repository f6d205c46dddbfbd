#include "satellite/keps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kivo {
namespace {

constexpr std::size_t kTleWidth = 69;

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

// e.g. "1 07780U 75036A   15268.44024861  .00000357  00000-0 -30994-3 0  9998":
// 69 columns, the line's number, a blank and the catalog number first.
bool IsTleLine(std::string_view line, char number) {
  return line.size() >= kTleWidth && line[0] == number && line[1] == ' ';
}

// Columns, 1-based, of a two-line element set.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

// Lines 1 and 2 of one set: the same catalog number in columns 3-7.
bool IsTlePair(std::string_view one, std::string_view two) {
  return IsTleLine(one, '1') && IsTleLine(two, '2') && Columns(one, 3, 7) == Columns(two, 3, 7);
}

// The last column is the sum of the digits before it, a "-" counting one, modulo 10.
bool TleChecksumGood(std::string_view line) {
  int sum = 0;
  for (std::size_t i = 0; i + 1 < kTleWidth; ++i) {
    if (IsDigit(line[i])) sum += line[i] - '0';
    if (line[i] == '-') ++sum;
  }
  return IsDigit(line[kTleWidth - 1]) && line[kTleWidth - 1] - '0' == sum % 10;
}

// A name line may carry the "0 " some catalogs put before it.
std::string TleName(std::string_view line, std::string_view catalog) {
  std::string_view name = Trim(line);
  if (name.size() > 2 && name[0] == '0' && name[1] == ' ') name = Trim(name.substr(2));
  if (name.empty()) name = Trim(catalog);
  return std::string(Trim(Left(name, 16)));
}

void StoreTle(SatRow& row, std::string name, std::string_view one, std::string_view two) {
  row = SatRow{};
  row.name = std::move(name);
  row.catalog = std::string(TrimLeft(Columns(one, 3, 7)));
  row.epochYear =
      static_cast<float>(EpochFullYear(static_cast<int>(KepsNumber(Columns(one, 19, 20)))));
  row.epochDay = KepsNumber(Columns(one, 21, 32));
  row.elementSet = std::string(TrimLeft(Columns(one, 65, 68)));
  row.inclination = Single(Columns(two, 9, 16));
  row.ascendingNode = Single(Columns(two, 18, 25));
  // The eccentricity's decimal point is understood before its seven digits.
  row.eccentricity = Single("0." + std::string(Trim(Columns(two, 27, 33))));
  row.perigee = Single(Columns(two, 35, 42));
  row.meanAnomaly = Single(Columns(two, 44, 51));
  row.meanMotion = KepsNumber(Columns(two, 53, 63));
  // Half the first derivative of the mean motion: what element bulletins call the decay rate.
  row.decayRate = KepsNumber(Columns(one, 34, 43));
  row.epochRevolution = Single(Columns(two, 64, 68));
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

int ReadKeps(SatelliteState& sat, const std::vector<std::string>& lines,
             std::vector<std::string>* refused) {
  int n = 0;
  std::size_t i = 0;
  std::size_t taken = 0;  // lines before this belong to sets already read
  while (n < kSatCapacity && i < lines.size()) {
    if (i + 1 < lines.size() && IsTlePair(lines[i], lines[i + 1])) {
      // The name is the line just before, unless that line belonged to the set before.
      const std::string_view catalog = Columns(lines[i], 3, 7);
      const std::string name =
          TleName(i > taken ? std::string_view(lines[i - 1]) : std::string_view{}, catalog);
      if (TleChecksumGood(lines[i]) && TleChecksumGood(lines[i + 1])) {
        StoreTle(sat.satTable[static_cast<std::size_t>(n + 1)], name, lines[i], lines[i + 1]);
        ++n;
      } else if (refused) {
        refused->push_back(name);
      }
      i += 2;
      taken = i;
      continue;
    }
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
    taken = i;
  }
  return n;
}

int SetUpSatTable(SatelliteParts& st, Files& files) {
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
  // Two-line sets downloaded beside the file follow its own records; with
  // them there, the element file itself may be missing.
  std::vector<std::string> tle;
  const bool haveTle = files.Exists(kTleFileName) && files.ReadLines(kTleFileName, tle) == 0;
  if (code != 0 && !haveTle) return code;
  if (code != 0) lines.clear();
  lines.emplace_back();  // the file's last line names no set of the other file
  lines.insert(lines.end(), tle.begin(), tle.end());
  std::vector<std::string> refused;
  sat.satCount = ReadKeps(sat, lines, &refused);
  if (!refused.empty()) {
    std::string notice = "Bad checksum, skipped:";
    for (const std::string& name : refused) notice += " " + name;
    sat.kepsNotice = notice.substr(0, 43);  // what the top line holds
  }
  return 0;
}

}  // namespace kivo
