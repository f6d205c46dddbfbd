#include "files/start_settings.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/settings.h"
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

// Calls take(value) for every "name=value" line of the file, in order.
template <typename Take>
void ForEachValue(Files& files, std::string_view name, Take take) {
  std::vector<std::string> lines;
  if (files.ReadLines(kStartSettingsName, lines) != 0) return;
  for (const std::string& line : lines) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(text.substr(0, eq)), name)) continue;
    take(Trim(text.substr(eq + 1)));
  }
}

}  // namespace

void ReadStartNumber(Files& files, std::string_view name, int64_t low, int64_t high, int64_t& value,
                     const std::string& keeps, std::string& why) {
  ForEachValue(files, name, [&](std::string_view given) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), n);
    if (ec != std::errc() || end != given.data() + given.size() || n < low || n > high) {
      why = "SYSTEM/KIVO.INI: " + std::string(name) + "=" + std::string(given) +
            " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
            "; " + keeps;
      return;
    }
    value = n;
    why.clear();
  });
}

void ReadStationCapacity(Files& files, int& capacity, std::string& why) {
  int64_t n = capacity;
  ReadStartNumber(files, "stations", kMinStationCapacity, kMaxStationCapacity, n,
                  "the station table keeps " + std::to_string(capacity), why);
  capacity = static_cast<int>(n);
}

void ReadStartSwitch(Files& files, std::string_view name, bool& on, std::string& why) {
  ForEachValue(files, name, [&](std::string_view value) {
    if (SameNoCase(value, "on") || SameNoCase(value, "yes") || value == "1") {
      on = true;
    } else if (SameNoCase(value, "off") || SameNoCase(value, "no") || value == "0") {
      on = false;
    } else {
      why = "SYSTEM/KIVO.INI: " + std::string(name) + "=" + std::string(value) +
            " is neither on nor off; it stays " + (on ? "on" : "off");
      return;
    }
    why.clear();
  });
}

bool ReadStartNumber(Files& files, std::string_view name, float least, float most, float& value,
                     std::string& why) {
  std::vector<std::string> lines;
  if (files.ReadLines(kStartSettingsName, lines) != 0) return false;
  bool read = false;
  for (const std::string& line : lines) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(text.substr(0, eq)), name)) continue;
    const std::string_view typed = Trim(text.substr(eq + 1));
    float n = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
    if (ec != std::errc() || end != typed.data() + typed.size() || !(n >= least && n <= most)) {
      char range[64];
      std::snprintf(range, sizeof range, " is not a number from %g to %g",
                    static_cast<double>(least), static_cast<double>(most));
      why = "SYSTEM/KIVO.INI: " + std::string(name) + "=" + std::string(typed) + range;
      continue;
    }
    value = n;
    read = true;
    why.clear();
  }
  return read;
}

void ReadAlarmCircle(Files& files, float& radiusDegrees, std::string& why) {
  float miles = radiusDegrees * kAlarmMilesPerDegree;
  if (ReadStartNumber(files, "alarm-miles", 0, 1000, miles, why)) {
    radiusDegrees = miles / kAlarmMilesPerDegree;
  }
}

}  // namespace kivo
