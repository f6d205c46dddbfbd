/*
 * Tests the satellite tracking code, from the date and angle helpers up to finished packet lines.
 * The early tests check dates, sidereal angle and sub-satellite point against known numbers. The
 * OrbitLine tests share a fixture that holds a station state, an element file in memory and a
 * fixed clock. The last argument of OrbitLine picks the step: 0 shows the next satellite in turn,
 * 1 builds the uplink line for the satellite named in the settings. The first call loads the
 * element table into the state, so an uplink can match a name only from the second call on.
 * Longitudes are west positive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "sat_fakes.h"
#include "satellite/keps.h"
#include "satellite/orbit.h"
#include "station/state.h"

namespace kivo {
namespace {

using sattest::FixedClock;
using sattest::MemoryFiles;

constexpr double kPi = 3.14159265358979;

TEST(DayNumber, JulianDayNumbers) {
  // The dates are MM-DD-YYYY. The last day of 1999 and the first of 2000 must differ by exactly
  // one, and 29 February checks the leap day.
  const struct {
    const char* date;
    int32_t day;
  } kCases[] = {
      {"01-01-2000", 2451545}, {"03-01-1995", 2449778}, {"02-29-2024", 2460370},
      {"12-31-1999", 2451544}, {"09-26-2015", 2457292}, {"01-01-2056", 2471999},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DayNumber(c.date), c.day);
  }
  // Junk dates give some number, never a crash.
  DayNumber("");
  DayNumber("ab-cd-efgh");
  // An eleven-digit year does not fit in 32 bits. The nine-digit years below do fit, but their day
  // counts (about 365 times as large) do not. The results go unchecked: getting past these calls
  // is the test.
  DayNumber("99-99-99999999999");
  DayNumber("12-31-999999999");
  DayNumber("01-01--999999999");
}

// Angles run from 0 up to a full turn instead of going negative as atan2 does, so (0, -1) gives 3
// pi / 2 and not -pi / 2. The origin has no direction, yet must give the fixed value pi / 2.
TEST(QuadrantAngle, CoversTheFullCircle) {
  const struct {
    double x, y, angle;
  } kCases[] = {
      {1, 0, 0},    {1, 1, kPi / 4},      {0, 1, kPi / 2},      {-1, 1, 3 * kPi / 4},
      {-1, 0, kPi}, {0, -1, 3 * kPi / 2}, {1, -1, 7 * kPi / 4}, {0, 0, kPi / 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_NEAR(QuadrantAngle(c.x, c.y), c.angle, 1e-9);
  }
}

// Greenwich mean sidereal time at 0 January 00:00 UTC (IAU 1982), revolutions.
double ReferenceGmst(int year) {
  // DayNumber gives the Julian day that begins at noon. Half a day less is the midnight before it,
  // and one more day back is 0 January: for 2000, 2451545 - 1.5 = 2451543.5.
  const double jd = DayNumber("01-01-" + std::to_string(year)) - 1.5;
  const double tu = (jd - 2451545.0) / 36525;
  const double sec = 24110.54841 + 8640184.812866 * tu + 0.093104 * tu * tu - 6.2e-6 * tu * tu * tu;
  // Subtracting the floor, not truncating, keeps the result from 0 up to 1 even when the seconds
  // are negative.
  return sec / 86400 - std::floor(sec / 86400);
}

TEST(EpochSiderealAngle, AgreesWithTheStandardFormula) {
  for (int year : {1978, 1995, 2000, 2015, 2017, 2024, 2050}) {
    SCOPED_TRACE(year);
    double diff = EpochSiderealAngle(static_cast<float>(year)) - ReferenceGmst(year);
    // Both angles are fractions of a turn, so 0.99999 and 0.00001 are close neighbours. Removing
    // the nearest whole turn makes their difference -0.00002 instead of 0.99998.
    diff -= std::round(diff);
    EXPECT_LT(std::fabs(diff), 2e-5);  // under 0.01 degree
  }
}

TEST(DaysIntoYear, CountsFromZeroJanuaryInUtc) {
  EXPECT_DOUBLE_EQ(DaysIntoYear(2015, "01-01-2015", "00:00:00", 0), 1.0);
  // 18:00 at six hours behind UTC is 24:00 UTC: 1 + 0.75 + 0.25 = 2.0. The zone is subtracted, not
  // added.
  EXPECT_DOUBLE_EQ(DaysIntoYear(2015, "01-01-2015", "18:00:00", -6),
                   2.0);  // midnight UTC of 2 January
  // 26 September is day 269 of a common year, and noon adds the half.
  EXPECT_DOUBLE_EQ(DaysIntoYear(2015, "09-26-2015", "12:00:00", 0), 269.5);
  // Later years simply continue the count.
  EXPECT_DOUBLE_EQ(DaysIntoYear(2015, "01-01-2016", "00:00:00", 0), 366.0);
}

// A circular equatorial orbit whose Earth angle is zero at epoch.
SatRow ZeroAngleRow() {
  SatRow row;
  row.name = "TEST";
  row.epochYear = 2020;
  row.meanMotion = 15;
  const double theta = EpochSiderealAngle(row.epochYear);
  // The Earth turns 1.0027379093 times a day against the stars. Starting from theta at 0 January,
  // this day brings the total to exactly one whole turn, which is angle zero.
  row.epochDay = (1 - theta) / 1.0027379093;
  return row;
}

TEST(SubSatellitePoint, LongitudeWrapsWestPositive) {
  SatRow row = ZeroAngleRow();
  SubPoint p = SubSatellitePoint(row, row.epochDay);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(p.lat, 0, 1e-9);
  EXPECT_NEAR(p.lon, 0, 1e-6);  // east longitude 0: 360 wraps to 0
  row.meanAnomaly = 90;         // a quarter turn on: east longitude 90
  p = SubSatellitePoint(row, row.epochDay);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(p.lon, -90, 1e-6);
  row.meanAnomaly = 180;
  p = SubSatellitePoint(row, row.epochDay);
  // East 180 and west 180 are the same meridian, so either sign is accepted.
  EXPECT_NEAR(std::fabs(p.lon), 180, 1e-6);
}

TEST(SubSatellitePoint, PolarOrbitReachesThePole) {
  SatRow row = ZeroAngleRow();
  row.inclination = 90;
  row.perigee = 90;  // perigee over the pole, satellite at perigee
  const SubPoint p = SubSatellitePoint(row, row.epochDay);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(p.lat, 90, 1e-4);
}

TEST(SubSatellitePoint, ElementSetsWithoutAnOrbitShowNothing) {
  const struct {
    const char* what;
    float eccentricity;
    double meanMotion;
  } kCases[] = {
      {"parabolic", 1.0f, 15},
      {"hyperbolic", 1.5f, 15},
      {"negative eccentricity", -0.1f, 15},
      {"no mean motion", 0.001f, 0},
      {"negative mean motion", 0.001f, -3},
      {"not a number", std::nanf(""), 15},
      {"infinite mean motion", 0.001f, HUGE_VAL},
  };
  // NaN is the case that is easy to break: every ordered comparison with it is false, so a test
  // such as "e >= 1" alone would let it through as a valid orbit.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SatRow row = ZeroAngleRow();
    row.eccentricity = c.eccentricity;
    row.meanMotion = c.meanMotion;
    EXPECT_FALSE(SubSatellitePoint(row, row.epochDay + 0.3).valid);
  }
  // A decay that would run the mean motion below zero ends the orbit too.
  SatRow row = ZeroAngleRow();
  // Element sets give half the rate of change of the mean motion. After 1000 days it would be 15 -
  // 2 * 0.01 * 1000 = -5 revolutions a day, while after one day it is still 14.98.
  row.decayRate = -0.01;
  EXPECT_TRUE(SubSatellitePoint(row, row.epochDay + 1).valid);
  EXPECT_FALSE(SubSatellitePoint(row, row.epochDay + 1000).valid);
}

TEST(SubSatellitePoint, HighlyEccentricOrbitsStillSettle) {
  for (float e : {0.9f, 0.99f, 0.999f}) {
    SCOPED_TRACE(e);
    SatRow row = ZeroAngleRow();
    row.eccentricity = e;
    // Two revolutions a day sampled every 0.01 day move the mean anomaly 7.2 degrees a step, so
    // the loop passes perigee, where the eccentric anomaly changes fastest and solving for it is
    // hardest.
    row.meanMotion = 2;
    for (double dt = 0; dt < 1; dt += 0.01)
      EXPECT_TRUE(SubSatellitePoint(row, row.epochDay + dt).valid);
  }
}

// The element file in the layout of the shipped one, with the reference sets.
std::vector<std::string> ReferenceKeps() {
  // The middle set is well formed and takes row 2, but its eccentricity of 1.2 gives no orbit.
  // Tests rely on this order: ERS-1 is row 1, bad is row 2, sirius-1 is row 3.
  return {
      "Test elements",
      "",
      "Satellite:      ERS-1",
      "Catalog number: 21574",
      "Epoch time:     15268.99630557",
      "Element set:    999",
      "Inclination:    98.3773 deg",
      "RA of node:     218.1360 deg",
      "Eccentricity:   0.0034080",
      "Arg of perigee: 40.2399 deg",
      "Mean anomaly:   0.7933 deg",
      "Mean motion:    14.37359081 rev/day",
      "Decay rate:     2.63e-06 rev/day^2",
      "Epoch rev:      26705",
      "",
      "Satellite:      bad",
      "Catalog number: 99999",
      "Epoch time:     15268.0",
      "Element set:    1",
      "Inclination:    50 deg",
      "RA of node:     0 deg",
      "Eccentricity:   1.2",
      "Arg of perigee: 0 deg",
      "Mean anomaly:   0 deg",
      "Mean motion:    3 rev/day",
      "Decay rate:     0",
      "Epoch rev:      1",
      "",
      "Satellite:      sirius-1",
      "Catalog number: 26390",
      "Epoch time:     15263.05767392",
      "Element set:    999",
      "Inclination:    59.7673 deg",
      "RA of node:     235.4685 deg",
      "Eccentricity:   0.2643498",
      "Arg of perigee: 268.8985 deg",
      "Mean anomaly:   140.1391 deg",
      "Mean motion:    1.00280878 rev/day",
      "Decay rate:     5.7e-07 rev/day^2",
      "Epoch rev:      5575",
  };
}

// A station at 13:00:01 local time (UTC - 5) on 26 September 2015.
struct OrbitFixture : testing::Test {
  State st;
  MemoryFiles files;
  FixedClock clock;
  void SetUp() override {
    files.files[std::string(kKepsFileName)] = ReferenceKeps();
    clock.date = "09-26-2015";
    clock.time = "13:00:01";
    // 13:00:01 at UTC - 5 is 18:00:01 UTC, which agrees with the 261800z stamp below.
    st.settings.timeZone = -5;
    st.tables.zuluStamp = "261800z";
    st.tables.stationRecord[0].Set("KB3ABCDEF @261800z");
  }
};

// Latitude and longitude (west positive) of DDMM.mmN/DDDMM.mmW.
void ReadPosition(const std::string& text, double& lat, double& lon) {
  // The columns are fixed: "2127.60S/05303.60W" gives -(21 + 27.60 / 60) = -21.46 and 53 + 3.60 /
  // 60 = 53.06. Text shorter than 18 characters must not be passed in.
  lat = std::stod(text.substr(0, 2)) + std::stod(text.substr(2, 5)) / 60;
  if (text[7] == 'S') lat = -lat;
  lon = std::stod(text.substr(9, 3)) + std::stod(text.substr(12, 5)) / 60;
  if (text[17] == 'E') lon = -lon;
}

TEST_F(OrbitFixture, DisplayStepShowsEachSatelliteInTurn) {
  // The fourth entry checks that the turn wraps from row 3 back to row 1. The name goes out in
  // capitals although the file has sirius-1 in small letters.
  const char* kPrefix[] = {"ERS-1>APRS:@261800z", "", "SIRIUS-1>APRS:@261800z",
                           "ERS-1>APRS:@261800z"};
  int expectRow = 1;
  for (const char* prefix : kPrefix) {
    SCOPED_TRACE(prefix);
    const OrbitOutcome out = OrbitLine(st, files, clock, 0);
    EXPECT_EQ(out.row, expectRow);
    EXPECT_EQ(out.uplinkRow, 0);
    EXPECT_EQ(out.fileCode, 0);
    if (*prefix == '\0') {
      EXPECT_EQ(out.line, "");  // the hyperbolic set shows nothing
    } else {
      ASSERT_EQ(out.line.rfind(prefix, 0), 0u) << out.line;
      // After the prefix come 18 characters of position, whose ninth is the slash between latitude
      // and longitude, and then the 10 of "0/A=999999".
      ASSERT_EQ(out.line.size(), std::string(prefix).size() + 18 + 10);
      EXPECT_EQ(out.line.substr(out.line.size() - 10), "0/A=999999");
      EXPECT_EQ(out.line[std::string(prefix).size() + 8], '/');
    }
    expectRow = expectRow % 3 + 1;
  }
  // Four steps cost one read, because the table stays in the state.
  EXPECT_EQ(files.readCount, 1);
  EXPECT_EQ(st.error.traceText, "Doing my Orbit stuff");
}

TEST_F(OrbitFixture, DisplayedPositionIsTheSatellitesNow) {
  // The reference point at 18:00:01 UTC: 21.46 S, 306.94 E (53.06 W).
  const struct {
    const char* what;
    int clockIsZulu;
    const char* time;
  } kCases[] = {{"local clock", 0, "13:00:01"}, {"clock kept in UTC", -1, "18:00:01"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh copy has no table and its turn at the start, so each case shows row 1. The zone
    // stays -5 in both; with the clock in UTC it must be ignored, or the time would become
    // 23:00:01.
    State fresh = st;
    fresh.settings.clockIsZulu = c.clockIsZulu;
    clock.time = c.time;
    const OrbitOutcome out = OrbitLine(fresh, files, clock, 0);
    ASSERT_EQ(out.row, 1);
    double lat = 0, lon = 0;
    // "ERS-1>APRS:" is 11 characters and "@261800z" is 8, so the position begins at offset 19.
    ReadPosition(out.line.substr(19, 18), lat, lon);
    EXPECT_NEAR(lat, -21.46, 0.2);
    EXPECT_NEAR(lon, 53.06, 0.2);
  }
}

TEST_F(OrbitFixture, UplinkReportsTheNamedSatelliteUnderItsCall) {
  st.settings.satName = "sirius-1";
  st.settings.satCall = "SIR1-1";
  st.settings.satFormat = 1;
  const struct {
    int port;
    // On port 2 the path also carries the first six characters of the station's own call, marked
    // with an asterisk.
    const char* prefix;
  } kCases[] = {{1, "SIR1-1>APRS:@261800z"}, {2, "SIR1-1>APRS,KB3ABC*:@261800z"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.port);
    st.settings.satPort = c.port;
    const int cursor = st.satellite.satCursor;
    OrbitOutcome out = OrbitLine(st, files, clock, 1);
    EXPECT_EQ(st.satellite.satCursor, cursor);  // the uplink does not move the turn
    // The table is not read yet on the very first call, so nothing matches then.
    if (out.uplinkRow == 0) out = OrbitLine(st, files, clock, 1);
    EXPECT_EQ(out.uplinkRow, 3);
    EXPECT_EQ(out.row, 3);
    EXPECT_EQ(out.line.rfind(c.prefix, 0), 0u) << out.line;
    EXPECT_EQ(out.line.substr(out.line.size() - 10), "0/A=999999");
  }
}

TEST_F(OrbitFixture, UplinkInGridFormatPutsTheLocatorInTheDestination) {
  st.settings.satName = "ERS-1";
  st.settings.satCall = "ERS1";
  st.settings.satFormat = 2;
  st.settings.satPort = 2;
  OrbitLine(st, files, clock, 0);  // reads the table
  const OrbitOutcome out = OrbitLine(st, files, clock, 1);
  ASSERT_EQ(out.uplinkRow, 1);
  const SubPoint p =
      SubSatellitePoint(st.satellite.satTable[1], DaysIntoYear(2015, clock.date, "18:00:01", 0));
  std::string locator = GridLocator(p.lat, p.lon);
  // Worked from the corner at 180 W, 90 S: longitude 126.94 / 20 gives field G with 6.94 / 2 for
  // square 3, and latitude 68.54 / 10 gives G with 8 left over.
  EXPECT_EQ(locator.substr(0, 4), "GG38");  // 21.46 S, 53.06 W
  for (char& ch : locator) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(out.line, "ERS1>" + locator + ",KB3ABC*:]0[");
}

TEST_F(OrbitFixture, UplinkSendsNothingWhenNoSatelliteHasTheName) {
  st.settings.satName = "ERS-";  // names compare exactly
  st.settings.satPort = 1;
  // Loading the table first makes sure the miss below comes from the name and not from an empty
  // table.
  OrbitLine(st, files, clock, 0);
  const OrbitOutcome out = OrbitLine(st, files, clock, 1);
  EXPECT_EQ(out.uplinkRow, 0);
  // Nor for a satellite that gives no orbit.
  st.settings.satName = "bad";
  EXPECT_EQ(OrbitLine(st, files, clock, 1).line, "");
}

TEST_F(OrbitFixture, WithoutTheFileTheBuiltInMirIsShown) {
  files.files.clear();
  clock.date = "09-04-1995";  // MIR's epoch, day 247.2021912 of 1995, in UTC
  clock.time = "04:51:09";
  st.settings.timeZone = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const OrbitOutcome out = OrbitLine(st, files, clock, 0);
    EXPECT_EQ(out.fileCode, pass == 0 ? 53 : 0);
    EXPECT_EQ(out.row, 1);
    EXPECT_EQ(out.line.rfind("MIR>APRS:@261800z", 0), 0u) << out.line;
  }
  // The failed read is remembered: later steps neither try again nor repeat code 53, and row 1 is
  // shown although the count stays 0.
  EXPECT_EQ(files.readCount, 1);
  EXPECT_EQ(st.satellite.satCount, 0);
}

TEST(UplinkBytes, RadioReportIsRelayedInternetLineIsPlain) {
  // Only port 1 gets the leading brace, and both real ports end the line with a carriage return.
  // Another port number gives channel 0 and no bytes.
  const struct {
    int port;
    int channel;
    const char* bytes;
  } kCases[] = {{1, 1, "}MIR-1>APRS:x\r"}, {2, 2, "MIR-1>APRS:x\r"}, {0, 0, ""}, {3, 0, ""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.port);
    const UplinkWrite w = UplinkBytes(c.port, "MIR-1>APRS:x");
    EXPECT_EQ(w.channel, c.channel);
    EXPECT_EQ(w.bytes, c.bytes);
  }
}

}  // namespace
}  // namespace kivo
