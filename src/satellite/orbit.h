#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "satellite/satellite_parts.h"

namespace kivo {

// Julian day number of a date "MM-DD-YYYY" (each part read as a number).
int32_t DayNumber(std::string_view date);

// Direction of the vector (x, y), 0 up to 2 pi.
double QuadrantAngle(double x, double y);

// Greenwich sidereal angle at 0 January 00:00 UTC of a year, in revolutions (0 up to 1).
double EpochSiderealAngle(float epochYear);

// Days since 0 January 00:00 UTC of a year, from the clock's local date and
// time texts and the zone (local time minus UTC, hours).
double DaysIntoYear(float year, std::string_view date, std::string_view time, double zoneHours);

// A sub-satellite point: latitude north and longitude west positive.
struct SubPoint {
  bool valid = false;  // false for element sets that give no orbit
  double lat = 0;
  double lon = 0;
};

// The two-body orbit with the node and perigee drift of the Earth's
// oblateness and a linearly decaying mean motion, at t days since 0 January
// 00:00 UTC of the row's epoch year. Rewrites the row's epoch sidereal angle.
// Element sets that cannot give an orbit (eccentricity outside 0..1, no mean
// motion, unreadable numbers) or whose Kepler iteration does not settle are invalid.
SubPoint SubSatellitePoint(SatRow& row, double t);

// What one call of Orbit makes. line is empty when the satellite gives no
// orbit; uplinkRow is the row sent by the uplink step, 0 when nothing is sent.
struct OrbitOutcome {
  std::string line;
  int row = 0;
  int uplinkRow = 0;
  int fileCode = 0;  // failure reading the element file on the first call
};

// Orbit's work short of the devices: chooses the row (mode 0 the next in
// turn, mode 1 the satellite named SatName), fills the table on the first
// call and builds the packet line for the present moment.
OrbitOutcome OrbitLine(SatelliteParts& st, Files& files, const Clock& clock, int mode);

// The serial channel (1 radio, 2 internet; 0 none) and the bytes the uplink
// step writes for a line.
struct UplinkWrite {
  int channel = 0;
  std::string bytes;
};
UplinkWrite UplinkBytes(int satPort, std::string_view line);

// True when a station-table call is a satellite position the station
// computes itself (a satellite's name, or the uplink's call) rather than one it heard.
bool IsComputedSatellite(const SatelliteParts& st, std::string_view call);

// The satellite step of the periodic pass: mode 0 builds the next
// satellite's line for the decoder, mode 1 sends SatName's position on
// SatPort. line gets the packet line built (empty when the satellite gives
// no orbit).
void Orbit(SatelliteParts& st, Platform& p, int mode, std::string& line);

// The uplink set-up dialog (SETUP menu "K").
void SatUplinkSetup(SatelliteParts& st, Platform& p);

}  // namespace kivo
