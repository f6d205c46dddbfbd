#include "satellite/orbit.h"

#include <algorithm>
#include <cmath>

#include "core/grid.h"
#include "core/lat_lon_format.h"
#include "satellite/keps.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
constexpr double kRadPerDeg = 0.0174532925199433;
constexpr double kDegPerRad = 57.2957795130823;
constexpr double kMuKm3PerDay2 = 7.5369793E13;
constexpr double kEarthRadiusKm = 6378.16;
constexpr double kSiderealPerSolarDay = 1.0027379093;
// Element sets near parabolic need more steps; past this bound the row shows nothing.
constexpr int kKeplerSteps = 50;

double Frac(double x) {
  return x - std::floor(x);
}

// Number at the start of a slice of a date or time text, 0 when none.
int32_t PartOf(std::string_view text, std::size_t pos, std::size_t len) {
  // substr throws when the start lies past the end, so a text too short for this part reads as 0.
  if (pos >= text.size()) return 0;
  const double v = KepsNumber(text.substr(pos, len));
  // Casting a double outside the range of int32_t is undefined, hence the bounds first.
  return (v > -1e9 && v < 1e9) ? static_cast<int32_t>(v) : 0;
}

std::string TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

int32_t DayNumber(std::string_view date) {
  // Wide enough that a junk year cannot overflow; real dates fit 32 bits.
  int64_t m = PartOf(date, 0, 2);
  int64_t d = PartOf(date, 3, 2);
  int64_t y = PartOf(date, 6, std::string_view::npos);
  // Years are counted from March, which puts the leap day at the year's end: January 1996 becomes
  // month 10 of 1995.
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  const int64_t c = y / 100;
  const int64_t j = y % 100;
  // For 09-04-1995, m is 6, c 19 and j 95: 693960 + 34698 + 184 + 4 + 1721119 = 2449965. Each
  // division has to drop its own fraction, so the terms cannot be merged.
  return static_cast<int32_t>((146097 * c) / 4 + (1461 * j) / 4 + (153 * m + 2) / 5 + d + 1721119);
}

double QuadrantAngle(double x, double y) {
  // atan alone cannot tell opposite directions apart: (-1, -1) has the same quotient as (1, 1),
  // and the added pi puts it in the third quadrant.
  if (x < 0) return std::atan(y / x) + kPi;
  if (x == 0) return y >= 0 ? kPi / 2 : 3 * kPi / 2;
  return y >= 0 ? std::atan(y / x) : std::atan(y / x) + kTwoPi;
}

// For 1995 the floor is taken of 728673.75 - 722099.25 = 6574.5, so b is 6574 - 366 = 6208.
double EpochSiderealAngle(float epochYear) {
  // Days from 1 January 1978 to 0 January of the year.
  const double b = std::floor(365.25f * epochYear - 722099.25f) - 366;
  return Frac(0.278586056 + 0.00273790931 * b + 8.05975E-16 * b * b);
}

double DaysIntoYear(float year, std::string_view date, std::string_view time, double zoneHours) {
  const std::string newYear = "01-01-" + std::to_string(static_cast<long>(year));
  const double day = static_cast<double>(DayNumber(date)) - (DayNumber(newYear) - 1);
  const double hours = PartOf(time, 0, 2);
  const double minutes = PartOf(time, 3, 2);
  const double seconds = PartOf(time, 6, 2);
  // Hours may fall outside 0..24 and carry into the day by themselves: 19:00 at zone -5 adds (19 +
  // 5) / 24, one whole day.
  return day + (hours - zoneHours) / 24 + minutes / 1440 + seconds / 86400;
}

SubPoint SubSatellitePoint(SatRow& row, double t) {
  row.epochSidereal = EpochSiderealAngle(row.epochYear);
  SubPoint out;
  const double e = row.eccentricity;
  const double T = t - row.epochDay;
  // decayRate is half the growth of the mean motion, so the rate at t takes it twice; the
  // revolution count below, being its integral, takes it once with T squared.
  const double n = row.meanMotion + 2 * row.decayRate * T;
  // The comparisons are negated so that a NaN is refused as well.
  if (!(e >= 0 && e < 1) || !(n > 0) || !std::isfinite(T)) return out;

  // Kepler's third law with n in revolutions per day: 15.57354527 gives a semi-major axis of about
  // 6773 km.
  const double a = std::cbrt(kMuKm3PerDay2 / (n * n));
  const double s = 1 - e * e;
  const double q = std::sqrt(s);
  const double incl = row.inclination * kRadPerDeg;
  const double drift = 9.95 * std::pow(kEarthRadiusKm / a, 3.5) / (s * s);
  const double node = (row.ascendingNode - drift * std::cos(incl) * T) * kRadPerDeg;
  const double cosI = std::cos(incl);
  const double perigee = (row.perigee + drift * (2.5 * cosI * cosI - 0.5) * T) * kRadPerDeg;

  const double sw = std::sin(perigee), cw = std::cos(perigee);
  const double sn = std::sin(node), cn = std::cos(node);
  const double si = std::sin(incl);
  // Unit vectors in the orbit plane, p toward the perigee and q a quarter turn ahead, in axes that
  // do not turn with the Earth.
  const double px = cw * cn - sw * sn * cosI, py = cw * sn + sw * cn * cosI, pz = sw * si;
  const double qx = -sw * cn - cw * sn * cosI, qy = cw * cn * cosI - sw * sn, qz = cw * si;

  // Kept in double: a revolution count near 50000 in single precision would
  // put the satellite up to a degree off along its track.
  const double revs =
      T * (row.meanMotion + row.decayRate * T) + row.meanAnomaly / 360.0 + row.epochRevolution;
  // Whole revolutions do not change the position, so the fraction alone becomes the mean anomaly.
  const double m = Frac(revs) * kTwoPi;

  double ecc = m + e * std::sin(m) + 0.5 * e * e * std::sin(2 * m);
  bool settled = false;
  for (int step = 0; step < kKeplerSteps && std::isfinite(ecc); ++step) {
    const double r0 = ecc - e * std::sin(ecc) - m;
    // A Newton step on ecc - e * sin(ecc) = m. The residual tested next is the one from before
    // this step, so the accepted value is one step better than the test shows.
    ecc -= r0 / (1 - e * std::cos(ecc));
    if (std::fabs(r0) < 1E-06) {
      settled = true;
      break;
    }
  }
  if (!settled || !std::isfinite(ecc)) return out;

  const double x = a * (std::cos(ecc) - e);
  const double y = a * q * std::sin(ecc);
  const double r = a * (1 - e * std::cos(ecc));
  const double X = x * px + y * qx, Y = x * py + y * qy, Z = x * pz + y * qz;

  // Turning by the sidereal angle at t brings the point into axes fixed to the Earth.
  const double g = kTwoPi * Frac(t * kSiderealPerSolarDay + row.epochSidereal);
  const double xe = X * std::cos(g) + Y * std::sin(g);
  const double ye = Y * std::cos(g) - X * std::sin(g);

  // The angle runs east and the result counts west as positive: 285 east becomes 75, and 100 east
  // becomes 260, then -100.
  double lon = 360 - QuadrantAngle(xe, ye) * kDegPerRad;
  if (lon > 180) lon -= 360;
  const double z = Z / r;
  double lat;
  // Rounding can bring z to 1 or past it, where the square root below would be zero or NaN.
  if (z <= -1) {
    lat = -90;
  } else if (z >= 1) {
    lat = 90;
  } else {
    lat = std::atan(z / std::sqrt(1 - z * z)) * kDegPerRad;
  }
  if (!std::isfinite(lat) || !std::isfinite(lon)) return out;
  out.valid = true;
  out.lat = lat;
  out.lon = lon;
  return out;
}

OrbitOutcome OrbitLine(SatelliteParts& st, Files& files, const Clock& clock, int mode) {
  SatelliteState& sat = st.satellite;
  const Settings& set = st.settings;
  OrbitOutcome out;
  st.error.traceText = "In Orbit";
  if (mode == 0) ++sat.satCursor;
  if (sat.satCursor > sat.satCount || sat.satCursor < 1) sat.satCursor = 1;
  int u = 0;
  if (mode == 1) {
    for (int r = 1; r <= sat.satCount && r <= kSatCapacity; ++r) {
      if (sat.satTable[static_cast<std::size_t>(r)].name == set.satName) u = r;
    }
  }
  out.fileCode = SetUpSatTable(st, files);
  st.error.traceText = "Other Constants";
  st.error.traceText = "Entering sat loop";
  const int k = u != 0 ? u : sat.satCursor;
  out.row = k;
  SatRow& row = sat.satTable[static_cast<std::size_t>(k)];

  // A computer clock kept in UTC needs no zone correction.
  const double zone = set.clockIsZulu != 0 ? 0.0 : set.timeZone;
  const double t = DaysIntoYear(row.epochYear, clock.DateText(), clock.TimeText(), zone);
  const SubPoint point = SubSatellitePoint(row, t);

  st.error.traceText = "Doing my Orbit stuff";
  if (!point.valid) return out;
  const std::string sender = u != 0 ? set.satCall : TrimRight(text::UpperText(row.name));
  std::string path;
  if (set.satPort == 2) {
    path = "," + TrimRight(st.tables.stationRecord[0].Get(1, 6)) + "*";
  }
  out.line = sender + ">APRS" + path + ":@" + st.tables.zuluStamp +
             FormatLatLon(point.lat, point.lon) + "0/A=999999";
  if (u != 0) {
    if (set.satFormat == 2) {
      // The locator stands in the destination call.
      out.line = sender + ">" + text::UpperText(GridLocator(point.lat, point.lon)) + path + ":]0[";
    }
    out.uplinkRow = u;
  }
  return out;
}

bool IsComputedSatellite(const SatelliteParts& st, std::string_view call) {
  const std::string key = TrimRight(text::UpperText(call));
  if (key.empty()) return false;
  const std::string uplink = TrimRight(text::UpperText(st.settings.satCall));
  if (!uplink.empty() && uplink.substr(0, 9) == key) return true;
  const SatelliteState& sat = st.satellite;
  const int count = std::clamp(sat.satCount, 0, kSatCapacity);
  for (int r = 1; r <= count; ++r) {
    const std::string name =
        TrimRight(text::UpperText(sat.satTable[static_cast<std::size_t>(r)].name));
    if (!name.empty() && TrimRight(name.substr(0, 9)) == key) return true;
  }
  return false;
}

UplinkWrite UplinkBytes(int satPort, std::string_view line) {
  // On the radio the TNC sends the line as the information field of one
  // frame: a report relayed for another station, marked by the leading "}".
  if (satPort == 1) return {1, "}" + std::string(line) + "\r"};
  if (satPort == 2) return {2, std::string(line) + "\r"};
  return {};
}

}  // namespace kivo
