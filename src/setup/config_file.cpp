#include "setup/config_file.h"

#include <cmath>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "setup/config_items.h"
#include "setup/first_run.h"
#include "setup/status_rows.h"

namespace kivo {
namespace {

using setup::ItemReader;
using setup::ItemWriter;

constexpr const char* kMaxTxText = ", Maximum seconds between packets";
constexpr const char* kSuspendedText =
    " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**";
constexpr int kSavedPathWidth = 64;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// An extension may not lead the file name out of the home's root.
std::string SafeExtension(std::string ext) {
  for (char& c : ext) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '$' || c == '#' || c == '@' || c == '!' ||
                    c == '~' || c == '&' || c == ' ';
    if (!ok) c = '_';
  }
  return ext;
}

// The items of the lines that hold numbers and quoted texts, in file order.
// One table serves reading and writing, so the two cannot drift apart.
template <class V>
bool Items(int line, Settings& s, V& v) {
  switch (line) {
    case 4:
      return v.Text(s.tncPortName) && v.Text(s.tncText);
    case 5:
      return v.Int(s.tncType) && v.Int(s.dualPortType);
    case 6:
      return v.Int(s.tncPresent) && v.Text(s.tncBaud) && v.Text(s.hfAlias);
    case 7:
      return v.Num(s.centerLat) && v.Num(s.centerLon) && v.Num(s.mapRange);
    case 10:
      return v.Text(s.reservedText10) && v.Int(s.hfBand);
    case 11:
      return v.Int(s.telnetPresent) && v.Text(s.telnetPortName);
    case 12:
      return v.Num(s.reserved12) && v.Int(s.hspMode) && v.Text(s.telnetBaud);
    case 13:
      return v.Int(s.wxStationType) && v.Num(s.reserved13) && v.Int(s.logWeather);
    case 14:
      return v.Int(s.userPortFlag) && v.Int(s.netIgnore);
    case 15:
      return v.Int(s.serverMode) && v.Int(s.netFeed);
    case 16:
      return v.Num(s.reserved16) && v.Int(s.gridFromDest);
    case 17:
      return v.Num(s.gpsInterval) && v.Num(s.serverPeriod);
    case 18:
      return v.Int(s.dgpsRelay) && v.Num(s.reserved18);
    case 19:
      for (float& r : s.reserved19) {
        if (!v.Num(r)) return false;
      }
      return true;
    case 20:
      return v.Num(s.timeZone) && v.Int(s.clockIsZulu) && v.Int(s.otherFilter);
    case 21:
      return v.Int(s.quietBeeps) && v.Int(s.autoOrder);
    case 22:
      return v.Int(s.internetListSwitch) && v.Num(s.cwSpeed) && v.Int(s.logEnabled);
    case 23:
      return v.Num(s.reserved23[0]) && v.Num(s.reserved23[1]);
    case 24:
      return v.Num(s.redrawPeriod) && v.Num(s.reserved24) && v.Num(s.antennaAgl);
    case 25:
      return v.Num(s.reserved25[0]) && v.Num(s.reserved25[1]) && v.Num(s.reserved25[2]) &&
             v.Num(s.wxAlarmLimit) && v.Int(s.metricUnits) && v.Num(s.reserved25b);
    case 26:
      return v.Text(s.satName) && v.Int(s.maxTextRows) && v.Text(s.altNetDest);
    case 27:
      return v.Int(s.locked) && v.Int(s.redraw) && v.Int(s.wxLabelMode) && v.Int(s.justWx);
    case 28:
      return v.Int(s.stationMode) && v.Num(s.sharedBackupPeriod) && v.Text(s.sharedBackupDir);
    case 29:
      return v.Num(s.mapOffsetNorth) && v.Num(s.mapOffsetWest);
    case 30:
      return v.Text(s.satCall) && v.Num(s.reserved30a) && v.Int(s.deadReckoning) &&
             v.Int(s.junkFilter) && v.Int(s.twoPort) && v.Num(s.reserved30b);
    case 31:
      return v.Int(s.gpsSetting) && v.Int(s.printFlags);
    case 33:
      return v.Num(s.satPeriod) && v.Int(s.satPort) && v.Int(s.satFormat);
    default:
      break;
  }
  if (line >= 46 && line <= 49) {
    AltPath& a = s.altPaths[static_cast<std::size_t>(line - 46)];
    return v.Text(a.name) && v.Num(a.percent);
  }
  if (line >= 50 && line <= 53) {
    MapPreset& m = s.mapPresets[static_cast<std::size_t>(line - 50)];
    return v.Num(m.lat) && v.Num(m.lon) && v.Num(m.range);
  }
  return false;
}

struct WriteItems {
  ItemWriter w;
  bool Num(float& x) { return w.Num(x), true; }
  bool Int(int& x) { return w.Num(static_cast<float>(x)), true; }
  bool Text(std::string& t) { return w.Text(t), true; }
};

struct ReadItems {
  ItemReader r;
  bool Num(float& x) { return r.Num(x); }
  bool Int(int& x) { return r.Int(x); }
  bool Text(std::string& t) { return r.Text(t); }
};

std::string CleanLine(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != '\r' && c != '\n') out += c;
  }
  return TrimRight(out);
}

// The 9-character own call of a record.
std::string CallOf(std::string_view record) {
  std::string call(record.substr(0, std::min<std::size_t>(9, record.size())));
  call.resize(9, ' ');
  return call;
}

}  // namespace

std::vector<std::string> FormatConfig(const ConfigImage& image) {
  Settings s = image.settings;
  std::vector<std::string> lines;
  lines.reserve(kConfigLines);
  for (int line = 1; line <= kConfigLines; ++line) {
    switch (line) {
      case 1:
        lines.push_back(CleanLine(image.ownRecord));
        continue;
      case 2:
        lines.push_back(CleanLine(image.ownStatus));
        continue;
      case 3:
        lines.push_back("MAPLIST." + s.mapListExt);
        continue;
      case 8:
        lines.push_back(setup::PrintNumber(s.maxTxInterval) + kMaxTxText);
        continue;
      case 9:
        lines.push_back(CleanLine(s.digiPath));
        continue;
      case 32:
        lines.push_back(CleanLine(s.groupCalls));
        continue;
      default:
        break;
    }
    if (line >= 34 && line <= 45) {
      lines.push_back(CleanLine(s.savedPaths[static_cast<std::size_t>(line - 33)]));
      continue;
    }
    WriteItems w;
    Items(line, s, w);
    lines.push_back(w.w.line());
  }
  return lines;
}

int ParseConfig(const std::vector<std::string>& lines, ConfigImage& image) {
  constexpr int kShort = 62;  // input past end of file
  if (static_cast<int>(lines.size()) < kConfigLines) return kShort;
  Settings& s = image.settings;
  for (int line = 1; line <= kConfigLines; ++line) {
    const std::string& text = lines[static_cast<std::size_t>(line - 1)];
    switch (line) {
      case 1:
        image.ownRecord = text.substr(0, std::min<std::size_t>(80, text.size()));
        continue;
      case 2:
        image.ownStatus = text.substr(0, std::min<std::size_t>(80, text.size()));
        continue;
      case 3: {
        const auto dot = text.find('.');
        const std::size_t from = dot == std::string::npos ? 0 : dot + 1;
        s.mapListExt = from < text.size() ? text.substr(from, 3) : "";
        continue;
      }
      case 8: {
        ItemReader r(text);
        std::string rest;
        if (!r.Num(s.maxTxInterval) || !r.Rest(rest)) return kShort;
        continue;
      }
      case 9:
        s.digiPath = text;
        continue;
      case 32:
        s.groupCalls = text;
        continue;
      default:
        break;
    }
    if (line >= 34 && line <= 45) {
      s.savedPaths[static_cast<std::size_t>(line - 33)] =
          text.substr(0, std::min<std::size_t>(kSavedPathWidth, text.size()));
      continue;
    }
    ReadItems r{ItemReader(text)};
    if (!Items(line, s, r)) return kShort;
  }
  // The map nudges are small corrections; anything larger is a damaged value.
  if (std::fabs(s.mapOffsetNorth) > 2000) s.mapOffsetNorth = 0;
  if (std::fabs(s.mapOffsetWest) > 2000) s.mapOffsetWest = 0;
  return 0;
}

ConfigSwitches ReadSwitches(const std::vector<std::string>& args) {
  ConfigSwitches sw;
  bool named = false;
  for (const std::string& arg : args) {
    const std::string up = Upper(arg);
    if (up == "/B") {
      sw.backupReload = -1;
      continue;
    }
    const auto slash = up.find('/');
    if (named || slash == std::string::npos) continue;
    const std::string ext = SafeExtension(up.substr(slash + 1, 3));
    if (ext.empty()) continue;
    sw.configName = "\\CFIGkeps." + ext;
    named = true;
  }
  return sw;
}

std::string ConfigDiskName(const std::string& configName) {
  return TrimRight(configName);
}

void ConfigDefaults(State& st, Platform& p, const std::vector<std::string>& args) {
  Settings fresh;
  for (int row = 1; row <= 9; ++row) fresh.savedPaths[static_cast<std::size_t>(row)] = "*";
  fresh.savedPaths[10] = "NO VIA NONE";
  fresh.savedPaths[11] = "RW VIA RELAY,WIDE";
  fresh.savedPaths[12] = "WW VIA WIDE,WIDE";
  fresh.homePath = fresh.digiPath;
  const ConfigSwitches sw = ReadSwitches(args);
  fresh.configName = sw.configName;
  fresh.backupReload = sw.backupReload;
  st.settings = fresh;

  for (int i = 0; i < 20 && p.keyboard.Poll().has_value(); ++i) {
  }
  for (auto& row : st.tables.stationHeard) row.Clear();
  if (st.setup.hooks.readCharGlyphs) st.setup.hooks.readCharGlyphs(st, p);
  ShowBottomLine(st, p, kSuspendedText, 14);
}

int ReadConfig(State& st, Platform& p) {
  const std::string name = st.settings.configName;
  st.error.fileName = name;
  std::vector<std::string> lines;
  int code = p.files.ReadLines(ConfigDiskName(name), lines);
  if (code == 53) return code;
  ConfigImage image{st.settings, std::string(st.tables.stationRecord[0].Trimmed()),
                    std::string(st.tables.statusTable[0].Trimmed())};
  if (code == 0) code = ParseConfig(lines, image);
  if (code != 0) {
    // The running settings stay whole: nothing of a bad file is taken.
    ErrorTrap(st, p, code);
    return code;
  }

  st.settings = image.settings;
  if (st.settings.maxTextRows == 25 || st.settings.maxTextRows == 43) {
    st.screen.maxTextRows = st.settings.maxTextRows;
  } else {
    st.settings.maxTextRows = st.screen.maxTextRows;
  }
  auto& own = st.tables.stationRecord[0];
  own.Set(image.ownRecord);
  st.tables.statusTable[0].Set(image.ownStatus);
  MakeStamps(st, p.clock);
  own.Put(11, "@" + st.tables.zuluStamp);
  st.settings.myCall = CallOf(own.view());
  const RecordPosition pos = ReadRecordPosition(own.view());
  st.tables.ownLat = pos.lat;
  st.tables.ownLon = pos.lon;
  return 0;
}

std::vector<std::string> WriteConfig(const State& st) {
  ConfigImage image{st.settings, std::string(st.tables.stationRecord[0].Trimmed()),
                    std::string(st.tables.statusTable[0].Trimmed())};
  image.settings.maxTextRows = st.screen.maxTextRows;
  std::vector<std::string> lines = FormatConfig(image);
  lines.resize(49);
  return lines;
}

std::vector<std::string> PresetLines(const State& st) {
  ConfigImage image{st.settings, "", ""};
  std::vector<std::string> lines = FormatConfig(image);
  return {lines.begin() + 49, lines.end()};
}

void ConfigExtPrompt(State& st, Platform& p) {
  ShowPromptLine(st, p,
                 " You may specify a 3 char extension to your CFIG filename so that when you", 14);
  ShowBottomLine(st, p,
                 " invoke KIVO from DOS, you can use a /XXX switch to choose your CFIG file.", 14);
  std::string prompt = "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (KIV)";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty()) answer = "KIV";
  if (answer[0] == '/') answer.erase(0, 1);
  std::string ext = SafeExtension(answer.substr(0, std::min<std::size_t>(3, answer.size())));
  ext.resize(3, ' ');
  std::string& name = st.settings.configName;
  const auto dot = name.find('.');
  name = (dot == std::string::npos ? std::string("\\CFIGkeps.") : name.substr(0, dot + 1)) + ext;
  ShowPromptLine(st, p, "", 0);
  ShowBottomLine(st, p, "", 0);
}

void SaveConfig(State& st, Platform& p) {
  if (st.error.errorCode != 0) return;
  ConfigExtPrompt(st, p);
  const std::string name = st.settings.configName;
  ShowTopLine(st, p, " Saving Config to " + name + "...", 14);
  std::vector<std::string> lines = WriteConfig(st);
  for (std::string& line : PresetLines(st)) lines.push_back(std::move(line));
  st.error.fileName = name;
  Trapped(st, p,
          [&] { return p.files.WriteLines(ConfigDiskName(name), lines, Files::Write::kReplace); });
  StatusRows(st, p);
}

bool LoadConfigAtStartup(State& st, Platform& p, const std::vector<std::string>& args) {
  ConfigDefaults(st, p, args);
  return ReadConfig(st, p) == 0;
}

void InstallSetupHooks(State& st) {
  st.transmit.hooks.modeCorner = ModeCorner;
  st.transmit.hooks.redrawStatusLine = StatusRows;
}

}  // namespace kivo
