// The orbit model against sub-satellite points computed by SGP4 programs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "sat_fakes.h"
#include "satellite/keps.h"
#include "satellite/orbit.h"

namespace kivo {
namespace {

using sattest::CorpusDir;
using sattest::ReadTextFile;

constexpr double kRad = 3.14159265358979 / 180;

double GreatCircleDeg(double lat1, double lon1, double lat2, double lon2) {
  const double dlat = (lat2 - lat1) * kRad, dlon = (lon2 - lon1) * kRad;
  const double h =
      std::sin(dlat / 2) * std::sin(dlat / 2) +
      std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * std::asin(std::min(1.0, std::sqrt(h))) / kRad;
}

// "2015-09-26T18:00:01Z" as the clock's date and time texts.
void ClockTexts(const std::string& iso, std::string& date, std::string& time) {
  date = iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(0, 4);
  time = iso.substr(11, 8);
}

SatRow* FindRow(SatelliteState& sat, int count, const std::string& name) {
  for (int r = 1; r <= count; ++r) {
    if (sat.satTable[static_cast<std::size_t>(r)].name == name)
      return &sat.satTable[static_cast<std::size_t>(r)];
  }
  return nullptr;
}

// The derived element file read by the real reader, then every reference row
// propagated through the clock's texts: the whole road of a satellite.
TEST(OrbitAccuracy, MatchesReferencePointsNearEpoch) {
  const std::string corpus = CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus not available";
  const auto keps = ReadTextFile(corpus + "/satellites/amsat_verbose_DERIVED_from_tle.txt");
  const auto ref = ReadTextFile(corpus + "/satellites/reference_subsatellite_points.tsv");
  ASSERT_FALSE(keps.empty());
  ASSERT_FALSE(ref.empty());

  SatelliteState sat;
  const int count = ReadKeps(sat, keps);
  ASSERT_EQ(count, 3);

  // Worst error per satellite, with the time since epoch it was seen at.
  struct Worst {
    double deg = 0;
    double days = 0;
  };
  std::map<std::string, Worst> worst;
  int rows = 0;
  for (const std::string& line : ref) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name, unix, iso;
    double lat = 0, lonEast = 0;
    in >> name >> unix >> iso >> lat >> lonEast;
    SatRow* row = FindRow(sat, count, name);
    ASSERT_NE(row, nullptr) << name;
    std::string date, time;
    ClockTexts(iso, date, time);
    const double t = DaysIntoYear(row->epochYear, date, time, 0);
    const SubPoint p = SubSatellitePoint(*row, t);
    ASSERT_TRUE(p.valid) << name;
    const double err = GreatCircleDeg(lat, lonEast, p.lat, -p.lon);
    Worst& w = worst[name];
    if (err > w.deg) w = {err, t - row->epochDay};
    ++rows;
  }
  EXPECT_EQ(rows, 60);
  for (const auto& [name, w] : worst) {
    std::printf("  %-13s %6.3f deg at %.2f days from epoch\n", name.c_str(), w.deg, w.days);
  }
  // A little above what the model reaches (0.19, 0.03 and 0.18 degrees): a
  // low orbit 0.75 day from epoch, a Molniya orbit 1.3 days and a
  // geosynchronous ellipse 6.7 days out. The reference latitudes are
  // geodetic, the model's geocentric, which alone is up to 0.19 degrees.
  EXPECT_LT(worst["ERS-1"].deg, 0.25);
  EXPECT_LT(worst["MOLNIYA_1-29"].deg, 0.05);
  EXPECT_LT(worst["SIRIUS-1"].deg, 0.25);
}

// Points from the sgp4 tool (Debian's python3-sgp4): catalog, days after
// epoch, latitude, longitude east. Empty when python or the module is missing.
struct Sgp4Point {
  std::string catalog;
  double days = 0, lat = 0, lonEast = 0;
};
std::vector<Sgp4Point> Sgp4Points(const std::string& tleFile, double hours, double stepMinutes,
                                  const std::string& catalogs) {
  const char* src = std::getenv("KIVO_SOURCE_DIR");
  if (!src) return {};
  const std::string python = std::ifstream("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string cmd = python + " '" + src + "/tools/satellite/sgp4_points.py' '" + tleFile +
                          "' " + std::to_string(hours) + " " + std::to_string(stepMinutes) + " " +
                          catalogs + " 2>/dev/null";
  std::vector<Sgp4Point> points;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return points;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe.get())) {
    std::istringstream in(buf);
    Sgp4Point pt;
    if (in >> pt.catalog >> pt.days >> pt.lat >> pt.lonEast) points.push_back(pt);
  }
  return points;
}

// Worst great-circle error of the model against the sgp4 points over the
// first hours, per satellite of the table (matched by catalog number).
std::map<std::string, double> WorstAgainstSgp4(SatelliteState& sat, int count,
                                               const std::vector<Sgp4Point>& points) {
  std::map<std::string, double> worst;
  for (const Sgp4Point& pt : points) {
    for (int r = 1; r <= count; ++r) {
      SatRow& row = sat.satTable[static_cast<std::size_t>(r)];
      if (row.catalog != pt.catalog) continue;
      const SubPoint p = SubSatellitePoint(row, row.epochDay + pt.days);
      EXPECT_TRUE(p.valid) << row.name;
      const double err = GreatCircleDeg(pt.lat, pt.lonEast, p.lat, -p.lon);
      worst[row.name] = std::max(worst[row.name], err);
    }
  }
  return worst;
}

constexpr double kHours = 6;
// The model stays within 0.13 degrees of SGP4 over the first six hours.
constexpr double kSgp4BoundDeg = 0.15;

TEST(OrbitAccuracy, FollowsSgp4OverTheFirstHours) {
  const std::string corpus = CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus not available";
  const auto points = Sgp4Points(corpus + "/satellites/tle_reference_sats.txt", kHours, 10, "");
  if (points.empty()) GTEST_SKIP() << "python3-sgp4 not installed";
  SatelliteState sat;
  const int count =
      ReadKeps(sat, ReadTextFile(corpus + "/satellites/amsat_verbose_DERIVED_from_tle.txt"));
  const auto worst = WorstAgainstSgp4(sat, count, points);
  ASSERT_EQ(worst.size(), 3u);
  for (const auto& [name, deg] : worst) {
    std::printf("  %-13s %6.3f deg worst in the first %g hours\n", name.c_str(), deg, kHours);
    EXPECT_LT(deg, kSgp4BoundDeg) << name;
  }
}

// The shipped element file against sgp4 on the two-line sets it was written from.
TEST(OrbitAccuracy, ShippedElementsFollowSgp4) {
  const std::string corpus = CorpusDir();
  const char* src = std::getenv("KIVO_SOURCE_DIR");
  if (corpus.empty() || !src) GTEST_SKIP() << "corpus not available";
  SatelliteState sat;
  const int count = ReadKeps(sat, ReadTextFile(std::string(src) + "/data/SYSTEM/KIVOKEPS.ORB"));
  ASSERT_GT(count, 0);
  std::string catalogs;
  for (int r = 1; r <= count; ++r)
    catalogs += sat.satTable[static_cast<std::size_t>(r)].catalog + " ";
  const auto points =
      Sgp4Points(corpus + "/satellites/tle_collection_2017.txt", kHours, 10, catalogs);
  if (points.empty()) GTEST_SKIP() << "python3-sgp4 not installed";
  const auto worst = WorstAgainstSgp4(sat, count, points);
  EXPECT_EQ(static_cast<int>(worst.size()), count);
  double all = 0;
  for (const auto& [name, deg] : worst) {
    std::printf("  %-13s %6.3f deg worst in the first %g hours\n", name.c_str(), deg, kHours);
    all = std::max(all, deg);
    EXPECT_LT(deg, kSgp4BoundDeg) << name;
  }
  std::printf("  all           %6.3f deg\n", all);
}

}  // namespace
}  // namespace kivo
