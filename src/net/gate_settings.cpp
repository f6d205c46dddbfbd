#include "net/gate_settings.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "core/heard_line.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr const char* kIniName = "SYSTEM\\KIVO.INI";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool Number(std::string_view v, int low, int high, int& out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n < low || n > high) return false;
  out = n;
  return true;
}

bool OnOff(std::string_view v, bool& out) {
  const std::string t = text::UpperText(v);
  if (t != "ON" && t != "OFF") return false;
  out = t == "ON";
  return true;
}

// "HOST:PORT" with a port from 1 to 65535.
bool HostPort(std::string_view v) {
  const std::size_t colon = v.rfind(':');
  int port = 0;
  return colon != std::string_view::npos && colon > 0 &&
         Number(v.substr(colon + 1), 1, 65535, port) &&
         v.find_first_of(" \t") == std::string_view::npos;
}

struct Key {
  const char* name;
  std::string (*text)(const GateSettings&);
};

const Key kKeys[] = {
    {"digipeat", [](const GateSettings& g) { return DigiModeText(g.digipeat); }},
    {"digipeat_max", [](const GateSettings& g) { return std::to_string(g.digipeatMax); }},
    {"digipeat_alias", [](const GateSettings& g) { return g.digipeatAlias; }},
    {"igate_rf", [](const GateSettings& g) { return std::string(g.igateToRf ? "on" : "off"); }},
    {"igate_hops", [](const GateSettings& g) { return std::to_string(g.igateHops); }},
    {"aprs_server", [](const GateSettings& g) { return g.aprsServer; }},
};

// The key of a setting line, lower case; "" for a remark or anything else.
std::string KeyOf(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#') return {};
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  std::string key(Trim(t.substr(0, eq)));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool Take(const std::string& key, std::string_view v, GateSettings& g) {
  if (key == "digipeat") return ParseDigiMode(v, g.digipeat);
  if (key == "digipeat_max") return Number(v, 1, 7, g.digipeatMax);
  if (key == "igate_rf") return OnOff(v, g.igateToRf);
  if (key == "igate_hops") return Number(v, 0, 7, g.igateHops);
  if (key == "digipeat_alias") {
    if (!v.empty() && !CallText(v)) return false;
    g.digipeatAlias = text::UpperText(v);
    return true;
  }
  if (key == "aprs_server") {
    if (!v.empty() && !HostPort(v)) return false;
    g.aprsServer = std::string(v);
    return true;
  }
  return true;  // not one of ours
}

}  // namespace

bool ParseDigiMode(std::string_view textIn, DigiMode& out) {
  const std::string t = text::UpperText(textIn);
  if (t == "OFF") {
    out = DigiMode::kOff;
  } else if (t == "ON") {
    out = DigiMode::kOn;
  } else if (t == "FILLIN") {
    out = DigiMode::kFillIn;
  } else if (t == "ISDOWN") {
    out = DigiMode::kIsDown;
  } else {
    return false;
  }
  return true;
}

std::string DigiModeText(DigiMode mode) {
  switch (mode) {
    case DigiMode::kOn:
      return "on";
    case DigiMode::kFillIn:
      return "fillin";
    case DigiMode::kIsDown:
      return "isdown";
    case DigiMode::kOff:
      break;
  }
  return "off";
}

void ParseGateSettings(const std::vector<std::string>& lines, GateSettings& out, std::string& why) {
  for (const std::string& line : lines) {
    const std::string key = KeyOf(line);
    if (key.empty()) continue;
    const std::string_view t = Trim(line);
    const std::string_view value = Trim(t.substr(t.find('=') + 1));
    if (!Take(key, value, out)) {
      why = "SYSTEM/KIVO.INI: " + key + "=" + std::string(value) + " is not a value it takes";
    }
  }
}

std::vector<std::string> WithGateSettings(const std::vector<std::string>& lines,
                                          const GateSettings& g) {
  std::vector<std::string> out;
  bool written[std::size(kKeys)] = {};
  for (const std::string& line : lines) {
    const std::string key = KeyOf(line);
    bool ours = false;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
      if (key != kKeys[i].name) continue;
      ours = true;
      if (!written[i]) out.push_back(key + "=" + kKeys[i].text(g));
      written[i] = true;
    }
    if (!ours) out.push_back(line);
  }
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    if (!written[i]) out.push_back(std::string(kKeys[i].name) + "=" + kKeys[i].text(g));
  }
  return out;
}

void ReadGateSettings(Files& files, GateSettings& out, std::string& why) {
  std::vector<std::string> lines;
  if (!files.Exists(kIniName) || files.ReadLines(kIniName, lines) != 0) return;
  ParseGateSettings(lines, out, why);
}

int SaveGateSettings(Files& files, const GateSettings& g) {
  std::vector<std::string> lines;
  // A file that cannot be read is not written over: its other lines would be lost.
  if (files.Exists(kIniName)) {
    if (const int rc = files.ReadLines(kIniName, lines)) return rc;
  }
  return files.WriteLines(kIniName, WithGateSettings(lines, g), Files::Write::kReplace);
}

}  // namespace kivo
