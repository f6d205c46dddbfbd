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

void ReadStationCapacity(Files& files, int& capacity, std::string& why) {
  std::vector<std::string> lines;
  if (files.ReadLines(kStartSettingsName, lines) != 0) return;
  for (const std::string& line : lines) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(text.substr(0, eq)), "stations")) continue;
    const std::string_view value = Trim(text.substr(eq + 1));
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < kMinStationCapacity ||
        n > kMaxStationCapacity) {
      why = "SYSTEM/KIVO.INI: stations=" + std::string(value) + " is not a whole number from " +
            std::to_string(kMinStationCapacity) + " to " + std::to_string(kMaxStationCapacity) +
            "; the station table keeps " + std::to_string(capacity);
      continue;
    }
    capacity = n;
    why.clear();
  }
}

void ReadStartSwitch(Files& files, std::string_view name, bool& on, std::string& why) {
  std::vector<std::string> lines;
  if (files.ReadLines(kStartSettingsName, lines) != 0) return;
  for (const std::string& line : lines) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(text.substr(0, eq)), name)) continue;
    const std::string_view value = Trim(text.substr(eq + 1));
    if (SameNoCase(value, "on") || SameNoCase(value, "yes") || value == "1") {
      on = true;
    } else if (SameNoCase(value, "off") || SameNoCase(value, "no") || value == "0") {
      on = false;
    } else {
      why = "SYSTEM/KIVO.INI: " + std::string(name) + "=" + std::string(value) +
            " is neither on nor off; it stays " + (on ? "on" : "off");
      continue;
    }
    why.clear();
  }
}

}  // namespace kivo
