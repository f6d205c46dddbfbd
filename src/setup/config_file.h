#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// What the configuration file holds: the settings plus the own station
// record (row 0 of the station table) and the own status line.
struct ConfigImage {
  Settings settings;
  std::string ownRecord;
  std::string ownStatus;
};

inline constexpr int kConfigLines = 53;

// The 53 lines of the file, as SAVE writes them.
std::vector<std::string> FormatConfig(const ConfigImage& image);
// Reads the 53 lines into image (whose settings outside the file stay as
// they are). 0, or 62 for a short or damaged file: image then holds every
// item that could be read, the others as they were, and damagedLine (when
// given) the lowest damaged line (1-53).
int ParseConfig(const std::vector<std::string>& lines, ConfigImage& image,
                int* damagedLine = nullptr);

// Whether a number read for a setting (named as the state dump names it) can
// be meant: within the range its use needs, and finite.
bool ConfigValueFits(std::string_view name, double v);

// The command line's choice: "/XXX" picks the file's extension, "/B" asks
// for the backup reload.
struct ConfigSwitches {
  std::string configName = "\\CFIGkeps.KIV";
  int backupReload = 0;
};
ConfigSwitches ReadSwitches(const std::vector<std::string>& args);
// The name the file has on disk: a blank-padded extension ("HF ") loses its
// blanks, as DOS did.
std::string ConfigDiskName(const std::string& configName);

// Every setting to its default, the file name and backup-reload flag from
// the command line; flushes typed-ahead keys and the hour counters.
void ConfigDefaults(SetupParts& st, Platform& p, const std::vector<std::string>& args);
// Reads settings.configName. 0; 53 when there is no file (no trap: first-time
// setup follows); 62 for a damaged file, whose readable items are taken, whose
// copy is written as DamagedCopyName and whose lowest damaged line goes to
// damagedLine; any other failure goes through the error trap and leaves every
// running setting as it was.
int ReadConfig(SetupParts& st, Platform& p, int* damagedLine = nullptr);
// "CFIGkeps.KIV.BAD": where a damaged configuration is kept.
std::string DamagedCopyName(const std::string& configName);
// Configuration lines 1-49 and 50-53 (the map presets) of the running station.
std::vector<std::string> WriteConfig(const SetupParts& st);
std::vector<std::string> PresetLines(const SetupParts& st);
// The SAVE command: asks for the extension, writes the file.
void SaveConfig(SetupParts& st, Platform& p);
void ConfigExtPrompt(SetupParts& st, Platform& p);

// Start-up: defaults, command line, file. False when there is no usable file
// (missing, or damaged and reported by the trap): first-time setup follows.
bool LoadConfigAtStartup(SetupParts& st, Platform& p, const std::vector<std::string>& args);

}  // namespace kivo
