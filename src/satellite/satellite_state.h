#pragma once

#include <array>
#include <string>

namespace kivo {

inline constexpr int kSatCapacity = 19;  // rows 1..19 of the element table

// One satellite's mean elements, as read from the element file. Angles are
// degrees; the epoch is a day of the epoch year (1.0 = 1 January 00:00 UTC).
struct SatRow {
  std::string name;        // at most 16 characters; becomes the satellite's call
  std::string catalog;     // at most 6 characters
  std::string elementSet;  // as read, at most 16 characters
  float epochYear = 0;     // full year
  double epochDay = 0;
  float inclination = 0;
  float ascendingNode = 0;
  float eccentricity = 0;
  float perigee = 0;
  float meanAnomaly = 0;
  double meanMotion = 0;  // revolutions per day at epoch
  double decayRate = 0;   // revolutions per day per day (half the mean motion's growth)
  float epochRevolution = 0;
  // Greenwich sidereal angle at 0 January 00:00 UTC of the epoch year, in
  // revolutions; rewritten whenever the row is computed.
  double epochSidereal = 0;
};

// The element table and its counters, kept for the whole run.
struct SatelliteState {
  std::array<SatRow, kSatCapacity + 1> satTable{};  // row 0 unused
  int satCount = 0;                                 // rows filled from the file
  int satCursor = 1;                                // the row the next display step computes
  int satLoadState = 0;    // 0 not set up, 99 built-in entry only, -1 file read
  std::string kepsNotice;  // element sets the read refused, shown once
};

}  // namespace kivo
