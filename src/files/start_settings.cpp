#include "files/start_settings.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

#include "core/tables.h"

namespace kivo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

void ReadStartNumber(Files& files, std::string_view name, int64_t low, int64_t high, int64_t& value,
                     const std::string& keeps, std::string& why) {
  std::vector<std::string> lines;
  if (files.ReadLines(kStartSettingsName, lines) != 0) return;
  for (const std::string& line : lines) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(text.substr(0, eq)), name)) continue;
    const std::string_view given = Trim(text.substr(eq + 1));
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), n);
    if (ec != std::errc() || end != given.data() + given.size() || n < low || n > high) {
      why = "SYSTEM/KIVO.INI: " + std::string(name) + "=" + std::string(given) +
            " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
            "; " + keeps;
      continue;
    }
    value = n;
    why.clear();
  }
}

void ReadStationCapacity(Files& files, int& capacity, std::string& why) {
  int64_t n = capacity;
  ReadStartNumber(files, "stations", kMinStationCapacity, kMaxStationCapacity, n,
                  "the station table keeps " + std::to_string(capacity), why);
  capacity = static_cast<int>(n);
}

}  // namespace kivo
