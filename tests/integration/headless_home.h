#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/home.h"
#include "platform/options.h"
#include "platform/posix/posix_files.h"
#include "setup/config_file.h"
#include "station/launcher.h"
#include "support/test_station.h"

namespace kivo::test {

// A temporary station home for the real headless program: the port map,
// captures and the configuration are written in, then the program runs on
// its own command line.
class HeadlessHome {
 public:
  HeadlessHome() {
    std::string why;
    if (PrepareHome(dir_.path(), InstallDataDir(), why) != 0) ADD_FAILURE() << why;
  }
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& relative) const { return dir_.path() + "/" + relative; }

  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream out(File(relative), std::ios::binary | std::ios::trunc);
    out << text;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteLines(const std::string& relative, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    Write(relative, text);
  }
  // Labels placed as of old (right of the symbol, over anything): the look
  // the pictures of the map's other features were taken with.
  void UseClassicLabels() const {
    std::ofstream out(File("SYSTEM/KIVO.INI"), std::ios::binary | std::ios::app);
    out << "ClassicLabels=on\r\n";
  }
  // The configuration the station reads at start-up instead of asking.
  void WriteConfig(const ConfigImage& image) const {
    PosixFiles files(dir_.path());
    ASSERT_EQ(files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  }

  // Runs kivo-headless with these arguments after "--headless --home HOME".
  int Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--headless", "--home", dir_.path()});
    Options o;
    std::string why;
    if (ParseOptions(args, o, why) != 0) {
      ADD_FAILURE() << why;
      return -1;
    }
    return RunHeadless(o);
  }

 private:
  TempDir dir_;
};

// K1KIV in Boston on a 64-mile view, configured so that the program starts
// without questions; the TNC is on COM1 when tnc is set.
inline ConfigImage BostonStation(bool tnc, const std::string& comment,
                                 const std::string& status = "") {
  ConfigImage image;
  image.settings.myCall = "K1KIV    ";
  image.settings.tncPresent = tnc ? -1 : 0;
  image.settings.tncPortName = tnc ? "COM1:" : "NONE";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 42.35f;
  image.settings.centerLon = 71.06f;
  image.settings.mapRange = 64;
  image.ownRecord = "K1KIV     =010000z4221.00N/07103.60W-" + comment;
  image.ownStatus = status.empty() ? "K1KIV    " : "K1KIV     010000 >010000z " + status;
  return image;
}

// A --dump-state file: the rows of each table and the settings' values.
struct StateDump {
  std::map<std::string, std::vector<std::pair<int, std::string>>> tables;
  std::map<std::string, std::string> values;

  explicit StateDump(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const auto tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string name = line.substr(0, tab);
      const std::string rest = line.substr(tab + 1);
      const auto tab2 = rest.find('\t');
      if (tab2 != std::string::npos && !rest.empty() &&
          rest.find_first_not_of("0123456789") == tab2) {
        tables[name].emplace_back(std::stoi(rest.substr(0, tab2)), rest.substr(tab2 + 1));
      } else {
        values[name] = rest;
      }
    }
  }
  // The rows' texts of a table, in row order.
  std::vector<std::string> Rows(const std::string& table) const {
    std::vector<std::string> out;
    auto it = tables.find(table);
    if (it == tables.end()) return out;
    for (const auto& [row, text] : it->second) out.push_back(text);
    return out;
  }
  std::string Row(const std::string& table, int row) const {
    auto it = tables.find(table);
    if (it == tables.end()) return {};
    for (const auto& [r, text] : it->second) {
      if (r == row) return text;
    }
    return {};
  }
};

// Lines of a text (CR LF or LF ends).
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// One Enter for each page of the first-run text, before the questions.
inline std::string PastTheFirstRunText(const HeadlessHome& home) {
  std::string keys;
  for (const std::string& line : SplitLines(home.Read("SYSTEM/ANETEXT.SYS"))) {
    if (line.rfind("+2", 0) == 0) keys += "{Enter}";
  }
  return keys;
}

}  // namespace kivo::test
