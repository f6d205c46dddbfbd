#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo::sim {

// Where a scenario station is: fixed at an offset from the centre, or driving
// round a closed route. Offsets are statute miles east and north of the centre.
struct Placement {
  bool moving = false;
  double eastMi = 0, northMi = 0;  // fixed stations
  int route = -1;                  // index into Scenario::routes
  double mph = 0;
  double phase = 0;  // 0..1: how far round the route it starts
};

// One packet a station sends, again and again or once.
struct Beacon {
  double periodSec = 0;  // 0: sent once, at firstSec
  double firstSec = 0;
  double lastSec = -1;  // after this no more repeats (-1: forever)
  std::string packet;   // "DEST,PATH:payload" with {placeholders}
};

// The station that talks to the own call: numbered messages, retries until
// acknowledged, and acknowledgements (and one reply) to what it is sent.
struct Talker {
  std::vector<std::pair<double, std::string>> messages;  // (earliest time, text)
  double ackDelaySec = 10;
  double replyDelaySec = 40;
  std::string reply;
  double retrySec = 60;
  int retries = 4;
  std::string path = "APRS";
  // Numbers its lines "{AB}" with the last number it was sent riding on them,
  // and answers reply-ack lines "ackAB}", as today's clients do.
  bool replyAcks = false;
};

struct ScenarioStation {
  std::string call;
  Placement at;
  std::vector<Beacon> beacons;
  bool talks = false;
  Talker talker;
};

struct Route {
  std::string name;
  std::vector<std::pair<double, double>> points;  // (east, north) miles
};

struct Scenario {
  double centreLat = 38.9, centreLon = -77.03;  // degrees, north and east positive
  std::string digi = "DIGI";                    // repeats what the station sends
  double echoDelaySec = 2;
  std::vector<Route> routes;
  std::vector<ScenarioStation> stations;
};

// Reads a scenario script (the format is described at the top of
// SYSTEM\DEMO.SIM). False and "line N: why" for the first bad line.
bool ParseScenario(const std::vector<std::string>& lines, Scenario& out, std::string& whyNot);

// Position texts of the packet forms, lat/lon in degrees north and east positive.
std::string PlainLat(double lat);  // "3854.12N"
std::string PlainLon(double lon);  // "07702.34W"
// The compressed form after its "(": three base-91 characters each for
// latitude and longitude, a blank, the symbol table and code.
std::string CompressedPosition(double lat, double lon, char table, char code);
// Mic-E destination (latitude and the "En Route" message bits) and the six
// information bytes after the type character (longitude, speed, course).
std::string MicEDestination(double lat, double lon);
std::string MicEInfo(double lon, int courseDeg, int speedKnots);

}  // namespace kivo::sim
