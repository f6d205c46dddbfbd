#include "platform/port_map.h"

#include <cctype>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/headless/replay_port.h"
#include "platform/kiss/kiss_port.h"
#include "platform/posix/gpsd_port.h"
#include "platform/posix/printers.h"
#include "platform/posix/serial_ports.h"
#include "platform/sim/sim_tnc.h"
#include "text/text.h"

namespace kivo {
namespace {

// A printer the map lists without a device: like one switched off.
class RefusingPrinter : public Printer {
 public:
  int PrintLine(std::string_view) override { return err::kDeviceUnavailable; }
};

// Upper case without trailing colons, so "com1", "COM1" and "COM1:" all become "COM1".
std::string PortKey(std::string_view port) {
  std::string k = text::UpperText(port);
  while (!k.empty() && k.back() == ':') k.pop_back();
  return k;
}

// A file named in the map: a host path when absolute, else a station name in the home.
int MapFile(Files& files, const std::string& name, std::string& path, std::string& whyNot) {
  if (!name.empty() && name.front() == '/') {
    path = name;
    return err::kNone;
  }
  // HostPath turns the station's name into a host path; its failure code goes back to the caller
  // with a reason naming the file.
  const int rc = files.HostPath(name, path);
  if (rc != 0)
    whyNot = "bad file name " + name + " in the port map (code " + std::to_string(rc) + ")";
  return rc;
}

// The whole text must be the number: "2x" and "" fail. The value is overwritten even then, so
// callers must not use it after false.
bool ParseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // A comment mark counts only where a word would start: in "LOG#1.TXT" the '#' is part of the
    // name.
    if (i >= line.size() || line[i] == '#' || line[i] == ';') break;
    std::string w;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      // For "A B" in quotes at position 0 the closing quote is at 4, so three characters are taken
      // and reading goes on at 5. Without a closing quote the word runs to the end of the line.
      w = std::string(line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

bool PortMap::Parse(const std::vector<std::string>& lines, std::string& whyNot) {
  entries_.clear();
  bool ok = true;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::vector<std::string> words = SplitWords(lines[n]);
    if (words.empty()) continue;
    std::string name = PortKey(words[0]);
    // "COM1:SIM" written without the blank.
    if (const size_t colon = words[0].find(':');
        colon != std::string::npos && colon + 1 < words[0].size()) {
      name = PortKey(words[0].substr(0, colon));
      words[0] = words[0].substr(colon + 1);
    } else {
      words.erase(words.begin());
    }
    if (words.empty() && ok) {
      whyNot = "line " + std::to_string(n + 1) + " of the port map names no device";
      ok = false;
    }
    const bool known = name == "PRN" || (name.size() == 4 && name.compare(0, 3, "COM") == 0 &&
                                         name[3] >= '1' && name[3] <= '4');
    if (!known && ok) {
      whyNot = "line " + std::to_string(n + 1) + " of the port map names " + name +
               ", which is no port of the station (COM1: to COM4:, PRN:)";
      ok = false;
    }
    // A port on a bad line stays listed with no device, so opening it says so
    // instead of quietly falling back to a default.
    if (!name.empty()) entries_.push_back({name, std::move(words), n + 1});
  }
  return ok;
}

int PortMap::Load(Files& files) {
  problem_.clear();
  std::vector<std::string> lines;
  const int rc = files.ReadLines(kPortMapName, lines);
  entries_.clear();
  if (rc == err::kFileNotFound || rc == err::kPathNotFound) return err::kNone;
  if (rc != 0) return rc;
  // A bad line is also reported when its port is opened.
  Parse(lines, problem_);
  return err::kNone;
}

// The first entry wins when a port is listed twice. A port listed bare gives an empty list, which
// is not the same as nothing.
std::optional<std::vector<std::string>> PortMap::Find(std::string_view port) const {
  const std::string key = PortKey(port);
  for (const Entry& e : entries_) {
    if (e.name == key) return e.words;
  }
  return std::nullopt;
}

// Stops at the first entry of that name, as Find does, so both judge the same line.
std::string PortMap::NoDevice(std::string_view port) const {
  const std::string key = PortKey(port);
  for (const Entry& e : entries_) {
    if (e.name != key) continue;
    if (!e.words.empty()) return {};
    return key + ": has no device in the port map " + kPortMapName + " (line " +
           std::to_string(e.line) + ")";
  }
  return {};
}

std::vector<std::string> PortMap::WordsFor(std::string_view port) const {
  // An empty list from a bare entry is returned as it is: a bare "COM1:" must not become SIM.
  if (auto words = Find(port)) return *words;
  const std::string key = PortKey(port);
  if (key == "COM1") return {"SIM"};
  if (key == "COM2") return {"NET"};
  return {};
}

// Tries the kinds in turn, each with its own word count. A known kind with the wrong number of
// words, such as "TCP HOST", matches none and ends at the message listing the forms.
int OpenPortEntry(const std::vector<std::string>& words, std::string_view portName, int baud,
                  Files& files, const Clock& clock, double tcpTimeoutSec,
                  std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
  const std::string port = PortKey(portName) + ":";  // "COM1:" however the station wrote it
  if (words.empty()) {
    whyNot = port + " has no device in the port map " + kPortMapName;
    return err::kDeviceUnavailable;
  }
  const std::string kind = text::UpperText(words[0]);
  if (kind == "SIM" && words.size() <= 2) {
    const int rc = OpenSimTnc(files, clock, words.size() == 2 ? words[1] : "", out, whyNot);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  if (kind == "NET" && words.size() == 1) {
    out = OpenNetDevice(tcpTimeoutSec);
    return err::kNone;
  }
  if (words[0].front() == '/' && words.size() <= 2) {
    // The station's own speed holds unless the map gives one: "/dev/ttyS0 4800" opens at 4800
    // whatever baud says. A fraction is cut off by the cast.
    double speed = baud;
    if (words.size() == 2 && !ParseNumber(words[1], speed)) {
      whyNot = port + " bad speed " + words[1] + " in the port map";
      return err::kDeviceUnavailable;
    }
    const int rc = OpenDevicePort(words[0], static_cast<int>(speed), out, whyNot);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  if (kind == "TCP" && words.size() == 3) {
    const int rc = OpenTcpPort(words[1], words[2], tcpTimeoutSec, out, whyNot);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  if (kind == "GPSD" && words.size() <= 3) {
    const std::string host = words.size() >= 2 ? words[1] : "127.0.0.1";
    const std::string gpsdPort = words.size() >= 3 ? words[2] : "2947";
    const int rc = OpenGpsdPort(host, gpsdPort, out, whyNot);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  if (kind == "KISS" && words.size() >= 2) {
    // The openers get the words without the kind: "KISS A B" passes on A and B.
    const int rc = OpenKissPort(std::vector<std::string>(words.begin() + 1, words.end()), out,
                                whyNot, tcpTimeoutSec);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  if (kind == "REPLAY" && words.size() >= 2 && words.size() <= 4) {
    std::string input, log;
    double lps = 2;
    if (int rc = MapFile(files, words[1], input, whyNot)) return rc;
    // Written as !(lps > 0) so that "nan", which strtod accepts, is refused along with zero and
    // negative numbers.
    if (words.size() >= 3 && (!ParseNumber(words[2], lps) || !(lps > 0))) {
      whyNot = port + " bad lines per second " + words[2] + " in the port map";
      return err::kDeviceUnavailable;
    }
    if (words.size() == 4) {
      if (int rc = MapFile(files, words[3], log, whyNot)) return rc;
    }
    // With only a file named, this plays at 2 lines per second and the log path is empty.
    const int rc = OpenReplayPort(input, lps, log, clock, out, whyNot);
    if (rc != 0) whyNot = port + " " + whyNot;
    return rc;
  }
  std::string entry;
  for (const std::string& w : words) entry += (entry.empty() ? "" : " ") + w;
  whyNot = port + " unknown port-map entry \"" + entry + "\" in " + kPortMapName +
           " (SIM, NET, a device path, TCP HOST PORT, GPSD [HOST [PORT]], KISS ...,"
           " REPLAY FILE [LPS] [LOG])";
  return err::kDeviceUnavailable;
}

PortOpener MakePortOpener(Files& files, const Clock& clock, double tcpTimeoutSec) {
  // Files and clock are held by reference and must outlive the opener; the time limit is copied.
  return [&files, &clock, tcpTimeoutSec](int, std::string_view portName, int baud,
                                         std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
    PortMap map;
    if (const int rc = map.Load(files)) {
      whyNot = std::string("cannot read the port map ") + kPortMapName;
      return rc;
    }
    // Asked before WordsFor so that the reason can name the line of the map, which OpenPortEntry
    // does not know.
    if (std::string bare = map.NoDevice(portName); !bare.empty()) {
      whyNot = std::move(bare);
      return err::kDeviceUnavailable;
    }
    return OpenPortEntry(map.WordsFor(portName), portName, baud, files, clock, tcpTimeoutSec, out,
                         whyNot);
  };
}

// Gives back a printer on every path, so the caller needs no null test; a reason in whyNot marks
// the refusing one.
std::unique_ptr<Printer> MakePrinter(Files& files, const PortMap& map, std::string& whyNot) {
  whyNot = map.NoDevice("PRN");
  if (!whyNot.empty()) return std::make_unique<RefusingPrinter>();
  if (auto words = map.Find("PRN")) {
    // The first word exists here, as NoDevice has already turned away a bare entry. Anything but
    // FILE with one name is joined by blanks into a command.
    if (text::UpperText((*words)[0]) == "FILE" && words->size() == 2) {
      return std::make_unique<FilePrinter>(files, (*words)[1]);
    }
    std::string command;
    for (const std::string& w : *words) command += (command.empty() ? "" : " ") + w;
    return std::make_unique<CommandPrinter>(command);
  }
  return std::make_unique<FilePrinter>(files, "LOGS\\PRINTER.TXT");
}

}  // namespace kivo
