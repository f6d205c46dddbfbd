#include "decode/position.h"

#include <cmath>
#include <string>

#include "core/error_trap.h"
#include "text/text.h"

namespace kivo {

namespace {

bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

// Columns past the end read as '\0', so a short payload fails the test instead of matching.
bool IsOneOf(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

}  // namespace

bool PositChanged(DecodeParts& st, Platform& p, std::string_view newText, int row) {
  if (!IsRow(st.tables, row)) return false;
  const Settings& s = st.settings;
  const Record80& old = st.tables.stationRecord[static_cast<std::size_t>(row)];
  const Record80 now(newText);
  const double threshold = s.posFilter != 0 ? 0.005 : 0.04;
  const char symbol = now.At(37);

  bool change = s.posFilter != 0 && IsOneOf(symbol, "_W\\");
  if (std::fabs(text::LeadingNumber(now.Get(19, 7)) - text::LeadingNumber(old.Get(19, 7))) >
          threshold ||
      std::fabs(text::LeadingNumber(now.Get(28, 8)) - text::LeadingNumber(old.Get(28, 8))) >
          threshold) {
    change = true;
  } else if (text::TrimRight(now.From(45)) != text::TrimRight(old.From(45)) &&
             (symbol != '_' || s.logWeather != 0)) {
    change = true;
  }
  if (!change) return false;

  if (old.At(10) == 'A') st.tables.alarmStation = row;
  const int flags = s.printFlags;
  if ((flags & 64) != 0 || (symbol == '_' && (flags & 32) != 0) ||
      (old.At(11) == '*' && (flags & 4) != 0)) {
    if (const int code = p.printer.PrintLine(now.Trimmed()); code != 0) ErrorTrap(st, p, code);
  }
  return true;
}

}  // namespace kivo
