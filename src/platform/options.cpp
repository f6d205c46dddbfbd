#include "platform/options.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock_text.h"
#include "platform/errors.h"
#include "platform/key_table.h"

namespace kivo {
namespace {

// Only text is folded to upper case, so end must be given in upper case: "trip.hst" matches
// ".HST". The folding covers a to z.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != end[i]) return false;
  }
  return true;
}

// The whole text has to be used up: "12x" stops at the x and fails, and so does an empty text.
// Forms strtod knows, such as "1e3", pass, so callers check the range and wholeness themselves.
bool ToNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != text.c_str() && *end == '\0';
}

}  // namespace

std::string HelpText() {
  return "Usage: kivo [OPTIONS] [/XXX] [/B]\n"
         "       kivo --export gpx|kml FILE [TRACK.HST|BACKUP.BK] [--home DIR] [--clock ...]\n"
         "       kivo --import-osm EXTRACT.osm.pbf [NAME] [--home DIR]\n"
         "       kivo --history CALL [--since TIME] [--until TIME] [--home DIR]\n"
         "       kivo --export gpx|kml FILE --call CALL [--since TIME] [--until TIME]\n"
         "An APRS station. /XXX picks the configuration file's extension, /B reloads the\n"
         "last backup.\n"
         "\n"
         "  --home DIR              the station's home (else $KIVO_HOME, else\n"
         "                          ~/.local/share/kivo); a new home is filled with the\n"
         "                          installation data\n"
         "  --headless              no window: simulated clock, scripted keys\n"
         "  --keys TEXT|@FILE       keys to type: text, {Enter} {Esc} {Tab} {Bksp} {F1}..{F12}\n"
         "                          {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn}\n"
         "                          {Ins} {Del} {Ctrl-PgUp} {Ctrl-PgDn} {Alt-A}..{Alt-Z}\n"
         "                          {Ctrl-A}..{Ctrl-Z}, {Wait N} pauses N seconds,\n"
         "                          {Mouse X Y BUTTONS} moves the mouse, {Wheel X Y N}\n"
         "                          turns its wheel N notches (up positive), {{ is {;\n"
         "                          start-up throws away keys typed ahead of it, so\n"
         "                          begin a script with {Wait 1}\n"
         "  --clock YYYY-MM-DDTHH:MM:SS  start of the simulated clock (headless)\n"
         "  --run-seconds N         stop after N seconds (simulated when headless)\n"
         "  --screenshot FILE.png   save the screen at exit\n"
         "  --screenshot-at S:FILE  save the screen after S seconds (repeatable)\n"
         "  --dump-state FILE       write every table and setting as text at exit\n"
         "  --scale N               window size: N times 640 x 480 (else the largest\n"
         "                          whole size that fits the screen)\n"
         "  --fullscreen            the window fills the screen (F11 switches)\n"
         "  --realtime              headless, but on the real clock (for network peers)\n"
         "  --stations N            the station table holds N stations (20 to 20000);\n"
         "                          else \"stations=N\" in SYSTEM/KIVO.INI, else 340\n"
         "  --serve HOST:PORT       headless on the real clock, with the web console on\n"
         "                          HOST:PORT (127.0.0.1:8073); any address but this\n"
         "                          computer's own asks for the token in WEBTOKEN.SYS\n"
         "  --aprs-server [HOST:]PORT  a port for other APRS programs (Xastir, YAAC...) to\n"
         "                          log in to as to an APRS-IS server; loopback unless a\n"
         "                          HOST is named; else \"aprs_server=\" in SYSTEM/KIVO.INI\n"
         "  --aprs-server [HOST:]PORT  a port for other APRS programs (Xastir, YAAC...) to\n"
         "                          log in to as to an APRS-IS server; loopback unless a\n"
         "                          HOST is named; else \"aprs_server=\" in SYSTEM/KIVO.INI\n"
         "  --export gpx|kml FILE   write the track histories (HSTS/*.HST) and the\n"
         "                          backup's stations (BAKS/BACKUP.BK) to FILE as GPX or\n"
         "                          KML, times in UTC, and stop; a .HST or .BK file\n"
         "                          named after it is written alone. The records carry\n"
         "                          day, hour and minute: the month is the latest before\n"
         "                          the file was written (or before --clock)\n"
         "  --satellites            with --export: the satellites' sub-points too\n"
         "  --import-osm EXTRACT [NAME]  make street maps of an OpenStreetMap extract\n"
         "                          (.osm.pbf or .osm) and their map list\n"
         "                          MAPLISTS/NAME.OSM in the home, replacing an earlier\n"
         "                          import of NAME (default: the extract's name), and\n"
         "                          stop; see README/MAPS.TXT\n"
         "  --history CALL          print the station's lines kept in ARCHIVE.DB, oldest\n"
         "                          first, each after its UTC time, and stop\n"
         "  --call CALL             with --export: that station's positions from the\n"
         "                          archive instead of the track files\n"
         "  --since TIME, --until TIME  the archive's lines from / up to TIME, UTC, as\n"
         "                          YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS\n"
         "  -h, --help              this text\n"
         "\n"
         "SYSTEM/PORTS.SYS in the home says what COM1: to COM4: and PRN: are.\n";
}

int ParseOptions(const std::vector<std::string>& args, Options& o, std::string& whyNot) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h") arg = "--help";  // the short form people try first
    // A track file, even with an absolute path that starts like a station switch.
    if (arg.rfind("--", 0) != 0 && (EndsWithNoCase(arg, ".HST") || EndsWithNoCase(arg, ".BK"))) {
      if (!o.exportSource.empty()) {
        whyNot = "one track file at a time, not \"" + arg + "\" too";
        return err::kSyntax;
      }
      o.exportSource = arg;
      continue;
    }
    if (!arg.empty() && arg[0] == '/') {
      o.stationArgs.push_back(arg);
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      whyNot = "unexpected argument \"" + arg + "\" (see --help)";
      return err::kSyntax;
    }
    std::string value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      hasValue = true;
    }
    auto need = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        whyNot = arg + " needs a value (see --help)";
        return false;
      }
      // "--home --headless" forgot the folder; it does not name one "--headless".
      if (args[i + 1].rfind("--", 0) == 0 || args[i + 1] == "-h") {
        whyNot = arg + " needs a value, not the option " + args[i + 1] + " (see --help)";
        return false;
      }
      value = args[++i];
      hasValue = true;
      return true;
    };
    auto flag = [&]() -> bool {
      if (!hasValue) return true;
      whyNot = arg + " takes no value";
      return false;
    };
    double number = 0;
    if (arg == "--help") {
      if (!flag()) return err::kSyntax;
      o.help = true;
    } else if (arg == "--headless") {
      if (!flag()) return err::kSyntax;
      o.headless = true;
    } else if (arg == "--satellites") {
      if (!flag()) return err::kSyntax;
      o.exportSatellites = true;
    } else if (arg == "--realtime") {
      if (!flag()) return err::kSyntax;
      o.realtime = true;
    } else if (arg == "--home") {
      if (!need()) return err::kSyntax;
      o.home = value;
    } else if (arg == "--keys") {
      if (!need()) return err::kSyntax;
      if (!value.empty() && value[0] == '@') {
        std::ifstream in(value.substr(1), std::ios::binary);
        if (!in) {
          whyNot = "cannot read the keys file " + value.substr(1);
          return err::kSyntax;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Line breaks only lay the file out; {Enter} is the Enter key.
        for (char c : text.str()) {
          if (c != '\r' && c != '\n') o.keys += c;
        }
      } else {
        o.keys += value;
      }
      std::vector<KeyStep> steps;
      if (!ParseKeyScript(o.keys, steps, whyNot)) return err::kSyntax;
    } else if (arg == "--clock") {
      if (!need()) return err::kSyntax;
      CivilTime t;
      if (!ParseClockText(value, t)) {
        whyNot = "--clock wants YYYY-MM-DDTHH:MM:SS, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.clock = value;
      o.clockGiven = true;
    } else if (arg == "--export") {
      if (!need()) return err::kSyntax;
      if (value != "gpx" && value != "kml") {
        whyNot = "--export writes gpx or kml, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.exportFormat = value;
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        whyNot = "--export " + value + " needs the file to write";
        return err::kSyntax;
      }
      o.exportFile = args[++i];
    } else if (arg == "--import-osm") {
      if (!need()) return err::kSyntax;
      o.importOsm = value;
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-' &&
          args[i + 1][0] != '/')
        o.importName = args[++i];
    } else if (arg == "--history" || arg == "--call") {
      if (!need()) return err::kSyntax;
      if (value.empty() || value.size() > 9 ||
          value.find_first_of(" \t*?%\\/") != std::string::npos) {
        whyNot = arg + " wants a call sign, not \"" + value + "\"";
        return err::kSyntax;
      }
      (arg == "--history" ? o.historyCall : o.exportCall) = value;
    } else if (arg == "--since" || arg == "--until") {
      if (!need()) return err::kSyntax;
      (arg == "--since" ? o.since : o.until) = value;
    } else if (arg == "--run-seconds") {
      if (!need()) return err::kSyntax;
      if (!ToNumber(value, number) || number < 0 || number > 1e9) {
        whyNot = "--run-seconds wants a number of seconds, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.runSeconds = number;
    } else if (arg == "--screenshot") {
      if (!need()) return err::kSyntax;
      o.screenshot = value;
    } else if (arg == "--screenshot-at") {
      if (!need()) return err::kSyntax;
      const size_t colon = value.find(':');
      if (colon == std::string::npos || !ToNumber(value.substr(0, colon), number) || number < 0 ||
          colon + 1 >= value.size()) {
        whyNot = "--screenshot-at wants SECONDS:FILE, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.screenshotsAt.push_back(ScreenshotAt{number, value.substr(colon + 1)});
    } else if (arg == "--dump-state") {
      if (!need()) return err::kSyntax;
      o.dumpState = value;
    } else if (arg == "--stations") {
      if (!need()) return err::kSyntax;
      if (!ToNumber(value, number) || number < kStationsOptionMin || number > kStationsOptionMax ||
          number != static_cast<int>(number)) {
        whyNot = "--stations wants a whole number from " + std::to_string(kStationsOptionMin) +
                 " to " + std::to_string(kStationsOptionMax) + ", not \"" + value + "\"";
        return err::kSyntax;
      }
      o.stations = static_cast<int>(number);
    } else if (arg == "--serve") {
      if (!need()) return err::kSyntax;
      const size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0 || !ToNumber(value.substr(colon + 1), number) ||
          number < 0 || number > 65535 || number != static_cast<int>(number)) {
        whyNot = "--serve wants HOST:PORT, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.serveHost = value.substr(0, colon);
      o.servePort = static_cast<int>(number);
    } else if (arg == "--aprs-server") {
      if (!need()) return err::kSyntax;
      const size_t colon = value.rfind(':');
      const std::string port = colon == std::string::npos ? value : value.substr(colon + 1);
      if (colon == 0 || !ToNumber(port, number) || number < 1 || number > 65535 ||
          number != static_cast<int>(number)) {
        whyNot = "--aprs-server wants [HOST:]PORT, not \"" + value + "\"";
        return err::kSyntax;
      }
      o.aprsServer = colon == std::string::npos ? "127.0.0.1:" + value : value;
    } else if (arg == "--fullscreen") {
      if (!flag()) return err::kSyntax;
      o.fullScreen = true;
    } else if (arg == "--scale") {
      if (!need()) return err::kSyntax;
      if (!ToNumber(value, number) || number < 1 || number > 8 ||
          number != static_cast<int>(number)) {
        whyNot = "--scale wants a whole number from 1 to 8";
        return err::kSyntax;
      }
      o.scale = static_cast<int>(number);
    } else {
      whyNot = "unknown option " + arg + " (see --help)";
      return err::kSyntax;
    }
  }
  if (!o.exportCall.empty() && o.exportFormat.empty()) {
    whyNot = "--call names the station of an --export (see --help)";
    return err::kSyntax;
  }
  if (!o.exportCall.empty() && !o.exportSource.empty()) {
    whyNot = "--call reads the archive, not a track file too";
    return err::kSyntax;
  }
  if ((!o.since.empty() || !o.until.empty()) && o.historyCall.empty() && o.exportCall.empty()) {
    whyNot = "--since and --until go with --history or --call (see --help)";
    return err::kSyntax;
  }
  if (!o.exportSource.empty() && o.exportFormat.empty()) {
    whyNot = "a track file is read only by --export (see --help)";
    return err::kSyntax;
  }
  return err::kNone;
}

}  // namespace kivo
