#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/serial_driver.h"

namespace kivo {

inline constexpr const char* kPortMapName = "SYSTEM\\PORTS.SYS";

// SYSTEM/PORTS.SYS: what each of "COM1:".."COM4:" and "PRN:" is on this
// computer, one "NAME: WORDS..." line each; '#' or ';' starts a comment.
// e.g. COM1: REPLAY LOGS\CAPTURE.TXT 2 LOGS\TX.TXT
class PortMap {
 public:
  // Reads the map; a missing file is an empty map (the defaults apply).
  int Load(Files& files);
  // Parses map text; false and the reason for the first malformed line.
  bool Parse(const std::vector<std::string>& lines, std::string& whyNot);
  // The words after a port's name ("COM1:" or "com1"), or nothing.
  std::optional<std::vector<std::string>> Find(std::string_view port) const;
  // Unmapped COM1 is the demo TNC and COM2 the telnet access device.
  std::vector<std::string> WordsFor(std::string_view port) const;
  // "PRN: has no device in the port map ... (line 3)" for a port listed bare, else "".
  std::string NoDevice(std::string_view port) const;
  // The first malformed line that Load found ("line 4 of the port map names COM5, ..."), or "".
  const std::string& problem() const { return problem_; }

 private:
  struct Entry {
    std::string name;
    std::vector<std::string> words;
    size_t line;  // 1-based
  };
  std::vector<Entry> entries_;
  std::string problem_;
};

// Splits a map line into words; "double quotes" keep blanks in a file name.
std::vector<std::string> SplitWords(std::string_view line);

// The opener the station's serial driver uses: reads the port map at every
// open, so an edited map takes effect when the station reopens its ports.
PortOpener MakePortOpener(Files& files, const Clock& clock, double tcpTimeoutSec = 10);

// Opens one port-map entry ("SIM", "NET", "/dev/ttyS0", "TCP h p", "GPSD [h [p]]", "KISS ...",
// "REPLAY f [lps] [log]"); 0 and the back end, or a failure code and a reason.
int OpenPortEntry(const std::vector<std::string>& words, std::string_view portName, int baud,
                  Files& files, const Clock& clock, double tcpTimeoutSec,
                  std::unique_ptr<SerialBackend>& out, std::string& whyNot);

// The printer the map names (PRN: COMMAND... or PRN: FILE NAME), else
// appending to LOGS\PRINTER.TXT. A PRN: line with no device gives a printer
// that refuses every line, and the reason naming the line.
std::unique_ptr<Printer> MakePrinter(Files& files, const PortMap& map, std::string& whyNot);

}  // namespace kivo
