#include "setup/config_file.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/settings_table.h"
#include "core/station_table.h"
#include "maps/menus.h"
#include "setup/config_items.h"
#include "setup/first_run.h"
#include "setup/status_rows.h"
#include "symbols/draw_symbol.h"
#include "text/text.h"
#include "transmit/smart_beacon.h"

namespace kivo {
namespace {

using setup::ItemReader;
using setup::ItemWriter;

constexpr const char* kMaxTxText = ", Maximum seconds between packets";
constexpr const char* kSuspendedText =
    " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**";

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// An extension may not lead the file name out of the home's root.
std::string SafeExtension(std::string ext) {
  for (char& c : ext) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '$' || c == '#' || c == '@' || c == '!' ||
                    c == '~' || c == '&' || c == ' ';
    // A dot, slash or backslash becomes an underscore, so "A/B" turns into "A_B".
    if (!ok) c = '_';
  }
  return ext;
}

std::string CleanLine(std::string_view s) {
  std::string out;
  for (char c : s) {
    // A line break inside a value would split its line in two and shift the number of each line
    // after it.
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

// The numbers whose use needs them in a range: a value outside it is a
// damaged one, and the setting keeps what it had.
struct Bounds {
  std::string_view name;
  float least, most;
};
constexpr Bounds kBounds[] = {
    {"TimeZone", -12, 14},         {"CenterLat", -90, 90},
    {"CenterLon", -180, 180},      {"MapRange", 0, 1e6f},
    {"MapPresetLat", -90, 90},     {"MapPresetLon", -180, 180},
    {"MapPresetRange", 0, 1e6f},   {"MaxTxInterval", 0, 86400},
    {"GpsInterval", 0, 86400},     {"ServerPeriod", 0, 86400},
    {"RedrawPeriod", 0, 86400},    {"SharedBackupPeriod", 0, 86400},
    {"SatPeriod", 0, 86400},       {"CwSpeed", 0, 99},
    {"AltPathPercent", 0, 100},    {"AntennaAgl", -1e5f, 1e5f},
    {"WxAlarmLimit", -1e5f, 1e5f},
};

// e.g. "MAPLIST.USA" (or "MAPLIST.NE "): the extension names a file in MAPLISTS.
bool ListExtension(std::string_view ext) {
  while (!ext.empty() && ext.back() == ' ') ext.remove_suffix(1);
  if (ext.empty()) return false;
  for (char c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

bool ConfigValueFits(std::string_view name, double v) {
  for (const Bounds& b : kBounds) {
    if (b.name == name) return std::isfinite(v) && v >= b.least && v <= b.most;
  }
  return std::isfinite(v);
}

std::vector<std::string> FormatConfig(const ConfigImage& image) {
  // The full count of lines is made at once, so a line that no setting fills still holds its
  // place.
  std::vector<std::string> lines(kConfigLines);
  // The item lines are put together first; an item line is never empty.
  std::vector<ItemWriter> items(kConfigLines + 1);
  lines[0] = CleanLine(image.ownRecord);
  lines[1] = CleanLine(image.ownStatus);
  ForEachSetting(image.settings, [&](const SettingInfo& f, const auto& value) {
    // A setting whose line lies outside the file is not stored.
    if (f.line < 1 || f.line > kConfigLines) return;
    std::string& line = lines[static_cast<std::size_t>(f.line - 1)];
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      if (f.form == SettingForm::kText) {
        items[static_cast<std::size_t>(f.line)].Text(value);
      } else if (f.form == SettingForm::kListName) {
        // The reader takes the three characters after the first dot, so this prefix must keep its
        // dot.
        line = "MAPLIST." + value;
      } else {
        line = CleanLine(value);
      }
    } else if (f.form == SettingForm::kPrintNumber) {
      // The words after the number are for people reading the file; ParseConfig reads past them
      // with Rest.
      line = setup::PrintNumber(static_cast<float>(value)) + kMaxTxText;
    } else {
      items[static_cast<std::size_t>(f.line)].Num(static_cast<float>(value));
    }
  });
  for (int line = 1; line <= kConfigLines; ++line) {
    const std::string& itemLine = items[static_cast<std::size_t>(line)].line();
    // Several settings can share one item line, so it is copied only after the visit has added
    // them all.
    if (!itemLine.empty()) lines[static_cast<std::size_t>(line - 1)] = itemLine;
  }
  return lines;
}

int ParseConfig(const std::vector<std::string>& lines, ConfigImage& image, int* damagedLine) {
  constexpr int kShort = 62;  // input past end of file
  const int present = std::min(static_cast<int>(lines.size()), kConfigLines);
  // The lowest damaged line; a cut file is damaged at its first missing line.
  int damaged = present < kConfigLines ? present + 1 : 0;
  auto mark = [&damaged](int line) {
    if (damaged == 0 || line < damaged) damaged = line;
  };
  if (present >= 1)
    image.ownRecord = lines[0].substr(0, std::min<std::size_t>(80, lines[0].size()));
  if (present >= 2)
    image.ownStatus = lines[1].substr(0, std::min<std::size_t>(80, lines[1].size()));
  // One reader per line (index 0 unused), so each line's items are taken in turn.
  std::vector<ItemReader> items;
  items.reserve(kConfigLines + 1);
  items.emplace_back(std::string_view());
  for (int line = 0; line < present; ++line)
    items.emplace_back(lines[static_cast<std::size_t>(line)]);
  // Once a line fails, the rest of its items would be read out of place: they keep their values.
  std::vector<bool> lineBad(kConfigLines + 1, false);
  ForEachSetting(image.settings, [&](const SettingInfo& f, auto& value) {
    if (f.line < 1 || f.line > present || lineBad[static_cast<std::size_t>(f.line)]) return;
    const std::string& text = lines[static_cast<std::size_t>(f.line - 1)];
    ItemReader& r = items[static_cast<std::size_t>(f.line)];
    using T = std::decay_t<decltype(value)>;
    const T before = value;
    bool whole = true;
    if constexpr (std::is_same_v<T, std::string>) {
      if (f.form == SettingForm::kText) {
        whole = r.Text(value);
      } else if (f.form == SettingForm::kListName) {
        const auto dot = text.find('.');
        const std::size_t from = dot == std::string::npos ? text.size() : dot + 1;
        value = from < text.size() ? text.substr(from, 3) : "";
        whole = ListExtension(value);
      } else {
        value = f.width > 0 ? text.substr(0, std::min(f.width, text.size())) : text;
      }
    } else if constexpr (std::is_same_v<T, int>) {
      whole = r.Int(value);
    } else {
      float v = 0;
      whole = r.Num(v);
      value = v;
      if (f.form == SettingForm::kPrintNumber) {
        std::string rest;
        whole = whole && r.Rest(rest);
      }
    }
    if (!whole) {
      value = before;
      lineBad[static_cast<std::size_t>(f.line)] = true;
      mark(f.line);
    } else if constexpr (!std::is_same_v<T, std::string>) {
      if (!ConfigValueFits(f.name, static_cast<double>(value))) {
        value = before;
        mark(f.line);
      }
    }
  });
  if (damagedLine != nullptr) *damagedLine = damaged;
  Settings& s = image.settings;
  // The map nudges are small corrections; anything larger is a damaged value.
  if (std::fabs(s.mapOffsetNorth) > 2000) s.mapOffsetNorth = 0;
  if (std::fabs(s.mapOffsetWest) > 2000) s.mapOffsetWest = 0;
  return damaged != 0 ? kShort : 0;
}

ConfigSwitches ReadSwitches(const std::vector<std::string>& args) {
  ConfigSwitches sw;
  bool named = false;
  for (const std::string& arg : args) {
    const std::string up = text::UpperText(arg);
    // Only the exact "/B" is this switch, and it may stand before or after the one naming the
    // file; "/BX" is taken as an extension.
    if (up == "/B") {
      sw.backupReload = -1;
      continue;
    }
    const auto slash = up.find('/');
    // The first argument with a usable extension wins, and later ones are passed over.
    if (named || slash == std::string::npos) continue;
    // At most three characters after the first slash count: "/mobile" gives "\CFIGkeps.MOB".
    const std::string ext = SafeExtension(up.substr(slash + 1, 3));
    if (ext.empty()) continue;
    sw.configName = "\\CFIGkeps." + ext;
    named = true;
  }
  return sw;
}

// ConfigExtPrompt pads a short extension with blanks, as in "HF ", and they must not reach the
// disk name. Reading, saving and the damaged copy all go through here, so they agree on the file.
std::string ConfigDiskName(const std::string& configName) {
  return TrimRight(configName);
}

void ConfigDefaults(SetupParts& st, Platform& p, const std::vector<std::string>& args) {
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
  // Without the file the overlay glyphs stay blank and overlays draw nothing.
  LoadCharGlyphs(st, p);
  st.symbols.charGlyphsTried = true;
  ShowBottomLine(st, p, kSuspendedText, 14);
}

std::string DamagedCopyName(const std::string& configName) {
  return ConfigDiskName(configName) + ".BAD";
}

int ReadConfig(SetupParts& st, Platform& p, int* damagedLine) {
  const std::string name = st.settings.configName;
  st.error.fileName = name;
  if (damagedLine != nullptr) *damagedLine = 0;
  std::vector<std::string> lines;
  int code = p.files.ReadLines(ConfigDiskName(name), lines);
  if (code == 53) return code;
  if (code != 0) {
    // The running settings stay whole: nothing of an unreadable file is taken.
    ErrorTrap(st, p, code);
    return code;
  }
  ConfigImage image{st.settings, std::string(st.tables.stationRecord[0].Trimmed()),
                    std::string(st.tables.statusTable[0].Trimmed())};
  int damaged = 0;
  code = ParseConfig(lines, image, &damaged);
  if (code != 0) {
    // The damaged file is copied before a save can replace it, and what could be read is
    // taken, so the operator keeps the call and every good setting.
    st.error.fileName = DamagedCopyName(name);
    Trapped(st, p, [&] {
      return p.files.WriteLines(DamagedCopyName(name), lines, Files::Write::kReplace);
    });
    st.error.fileName = name;
    ErrorTrap(st, p, code);
    if (damagedLine != nullptr) *damagedLine = damaged;
    if (image.ownRecord.empty())
      image.ownRecord = std::string(st.tables.stationRecord[0].Trimmed());
  }

  st.settings = image.settings;
  // The TNC's own path is the one the operator saved, not the old default
  // that no digipeater answers today; an HF station's empty path keeps it.
  if (!TrimRight(st.settings.digiPath).empty()) st.settings.homePath = st.settings.digiPath;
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
  st.error.fileName = kSmartBeaconFile;
  if (const int rc = ReadSmartBeacon(st.settings, p.files)) ErrorTrap(st, p, rc);
  st.error.fileName = name;
  return code;
}

std::vector<std::string> WriteConfig(const SetupParts& st) {
  ConfigImage image{st.settings, std::string(st.tables.stationRecord[0].Trimmed()),
                    std::string(st.tables.statusTable[0].Trimmed())};
  image.settings.maxTextRows = st.screen.maxTextRows;
  std::vector<std::string> lines = FormatConfig(image);
  lines.resize(49);
  return lines;
}

std::vector<std::string> PresetLines(const SetupParts& st) {
  ConfigImage image{st.settings, "", ""};
  std::vector<std::string> lines = FormatConfig(image);
  return {lines.begin() + 49, lines.end()};
}

void ConfigExtPrompt(SetupParts& st, Platform& p) {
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

void SaveConfig(SetupParts& st, Platform& p) {
  if (st.error.errorCode != 0) return;
  ConfigExtPrompt(st, p);
  const std::string name = st.settings.configName;
  ShowTopLine(st, p, " Saving Config to " + name + "...", 14);
  std::vector<std::string> lines = WriteConfig(st);
  for (std::string& line : PresetLines(st)) lines.push_back(std::move(line));
  TakeHomeView(st);
  st.error.fileName = name;
  const int rc = Trapped(st, p, [&] {
    return p.files.WriteLines(ConfigDiskName(name), lines, Files::Write::kReplace);
  });
  StatusRows(st, p);
  // The old file is still whole; the operator must know this one was not
  // kept. The top line stays until the next message; the rows below are the status.
  if (rc != 0) ShowTopLine(st, p, " " + name + ": " + WriteFailureReason(p.files, rc), 12);
}

bool LoadConfigAtStartup(SetupParts& st, Platform& p, const std::vector<std::string>& args) {
  ConfigDefaults(st, p, args);
  return ReadConfig(st, p) == 0;
}

}  // namespace kivo
