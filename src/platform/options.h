#pragma once

#include <string>
#include <vector>

namespace kivo {

// The capacities --stations takes (the table's own limits).
inline constexpr int kStationsOptionMin = 20;
inline constexpr int kStationsOptionMax = 20000;

struct ScreenshotAt {
  double seconds = 0;
  std::string path;
};

// The platform's command-line options; the station's own "/XXX" and "/B"
// pass through in stationArgs.
struct Options {
  std::string home;
  bool headless = false;
  std::string keys;  // in the key notation; @FILE already read
  std::string clock = "2026-01-01T12:00:00";
  bool clockGiven = false;
  double runSeconds = -1;
  std::string screenshot;
  std::vector<ScreenshotAt> screenshotsAt;
  std::string dumpState;
  int scale = 0;  // 0: the largest whole scale that fits the screen
  bool fullScreen = false;
  bool realtime = false;
  // --serve HOST:PORT: the web console (port 0: any free one).
  std::string serveHost;
  int servePort = -1;
  // --aprs-server [HOST:]PORT: the local APRS-IS port ("" none: SYSTEM/KIVO.INI may name one)
  std::string aprsServer;
  bool help = false;
  // --stations: the station table's capacity; 0 leaves it to SYSTEM/KIVO.INI
  // (or the 340 of old).
  int stations = 0;
  // --export: "gpx" or "kml", the file written, and the one track file to
  // read (empty: every history and the backup).
  std::string exportFormat;
  std::string exportFile;
  bool exportSatellites = false;  // the tracked satellites' rows go into an export too
  std::string exportSource;
  // --import-osm EXTRACT [NAME]: street maps from an OpenStreetMap extract.
  std::string importOsm;
  std::string importName;
  // --history CALL, and --call CALL for an export from the archive; --since
  // and --until as given (UTC "YYYY-MM-DD[THH:MM[:SS]]"), empty for no bound.
  std::string historyCall;
  std::string exportCall;
  std::string since;
  std::string until;
  std::vector<std::string> stationArgs;
};

// 0, or 2 and a one-line reason for the operator.
int ParseOptions(const std::vector<std::string>& args, Options& options, std::string& whyNot);

std::string HelpText();

}  // namespace kivo
