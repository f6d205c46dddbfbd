// The track history the headless program writes comes back, position for
// position and minute for minute, from the GPX and KML files of --export.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/record_report.h"
#include "headless_home.h"

namespace kivo {
namespace {

// The mobile is heard at four different places, which gives the history several moves to record,
// while W1AW stays put. The first mobile comment carries "<", ">" and "&" to try the XML escaping.
const std::vector<std::string> kHeard = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile <on> the pike & beyond",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4231.35N/07105.05W>090/045 mobile",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4233.80N/07101.95W>045/040 mobile",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4236.05N/07058.40W>045/040 mobile",
};

// Call, latitude and longitude east (millionths of a degree), UTC time text.
using Point = std::tuple<std::string, long, long, std::string>;

// Whole millionths let points from different texts compare exactly inside a set, where doubles
// could differ in the last bits. For example 4230.10N is 42 + 30.10/60 degrees and becomes
// 42501667.
long Micro(double degrees) {
  return std::lround(degrees * 1e6);
}

// What a record line of the history or a backup "p" line says, read here on its own.
bool RecordPoint(const std::string& line, const std::string& month, Point& out) {
  // Columns are fixed: the call fills 0 to 8, the time starts at 11, the latitude at 18 and the
  // longitude at 27, ending at 35. "010800z4000.00S/01000.50E" gives day 1, 08:00, 40 degrees
  // south and 10 degrees 0.50 minutes east.
  int day = 0, hour = 0, minute = 0, latDeg = 0, lonDeg = 0;
  double latMin = 0, lonMin = 0;
  char ns = 0, ew = 0;
  // The length test comes first because both scans start at a fixed offset into the line. A line
  // that fails to scan leaves the output point untouched.
  if (line.size() < 36 ||
      std::sscanf(line.c_str() + 11, "%2d%2d%2dz%2d%5lf%c", &day, &hour, &minute, &latDeg, &latMin,
                  &ns) != 6 ||
      std::sscanf(line.c_str() + 27, "%3d%5lf%c", &lonDeg, &lonMin, &ew) != 3)
    return false;
  std::string call = line.substr(0, 9);
  // For a call that is all blanks the search gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  call.erase(call.find_last_not_of(' ') + 1);
  char when[32];
  // A record holds day, hour and minute only, so the caller supplies year and month, and the
  // seconds are always 00.
  std::snprintf(when, sizeof when, "%s-%02dT%02d:%02d:00Z", month.c_str(), day, hour, minute);
  const double lat = (latDeg + latMin / 60) * (ns == 'S' ? -1 : 1);
  const double lonEast = (lonDeg + lonMin / 60) * (ew == 'E' ? 1 : -1);
  out = {call, Micro(lat), Micro(lonEast), when};
  return true;
}

// Finds each track first and then the points inside it, because the call stands only in the
// track's name. The set drops duplicates and ignores order, so only the content of the file is
// compared.
std::set<Point> GpxPoints(const std::string& xml) {
  std::set<Point> points;
  // The lazy match stops at the nearest closing tag, which keeps two tracks from merging into one.
  // The class [\s\S] is used because a dot does not match line ends.
  const std::regex trk("<trk>\\s*<name>([^<]*)</name>([\\s\\S]*?)</trk>");
  const std::regex pt("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\"><time>([^<]+)</time>");
  for (std::sregex_iterator t(xml.begin(), xml.end(), trk), end; t != end; ++t) {
    // The body needs a named copy: the inner iterator points into this string, and a temporary
    // would be gone while it is still being read.
    const std::string body = (*t)[2];
    for (std::sregex_iterator p(body.begin(), body.end(), pt); p != end; ++p) {
      points.insert({(*t)[1], Micro(std::stod((*p)[1])), Micro(std::stod((*p)[2])), (*p)[3]});
    }
  }
  return points;
}

std::set<Point> KmlPoints(const std::string& xml) {
  std::set<Point> points;
  const std::regex pm(
      "<Placemark><name>([^<]*)</name>(?:<description>[^<]*</description>)?"
      "<TimeStamp><when>([^<]+)</when></TimeStamp><Point><coordinates>([-0-9.]+),([-0-9.]+)<");
  for (std::sregex_iterator p(xml.begin(), xml.end(), pm), end; p != end; ++p) {
    // KML writes longitude before latitude, so group 4 is the latitude and group 3 the longitude.
    points.insert({(*p)[1], Micro(std::stod((*p)[4])), Micro(std::stod((*p)[3])), (*p)[2]});
  }
  return points;
}

// 0 when xmllint takes the file as well-formed XML; -1 when xmllint is not there.
int XmlLint(const std::string& path) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return -1;
  return std::system(("xmllint --noout '" + path + "'").c_str());
}

// Parses the arguments as a command line would be and runs the export inside the test process. The
// clock stands in March 2026, the month the expected points are built with. Arguments that do not
// parse record a test failure and give -1.
int Export(const test::HeadlessHome& home, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--home", home.path(), "--clock", "2026-03-14T09:26:00"};
  args.insert(args.end(), extra.begin(), extra.end());
  Options o;
  std::string why;
  if (ParseOptions(args, o, why) != 0) {
    ADD_FAILURE() << why;
    return -1;
  }
  return RunExport(o);
}

TEST(TrackExport, HistoryRoundTripsThroughGpxAndKml) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/CAPTURE.TXT", kHeard);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
  ConfigImage config = test::BostonStation(true, "Export station");
  config.settings.logEnabled = -1;
  home.WriteConfig(config);
  // A line every ten seconds, then Quit, eXit: the backup and the history are saved.
  ASSERT_EQ(home.Run({"--clock", "2026-03-14T09:25:00", "--run-seconds", "120", "--keys",
                      "{Wait 1}{Wait 70}QX"}),
            0);
  std::vector<std::string> histories;
  PosixFiles files(home.path());
  ASSERT_EQ(files.List("HSTS\\*.HST", histories), 0) << "no track history written";
  ASSERT_EQ(histories.size(), 1u);
  const std::string written = "HSTS/" + histories[0];
  // An older history of another station beside it.
  home.WriteLines("HSTS/TK010800.HST", {"W9OLD     =010800z4000.00S/01000.50E-old days"});

  // The tracker's satellites are left out unless asked for.
  std::set<Point> expected, station, satellites;
  int moving = 0;
  for (const std::string& line : test::SplitLines(home.Read(written))) {
    Point p;
    if (!RecordPoint(line, "2026-03", p)) continue;
    if (SatelliteRecord(Record80(line))) {
      satellites.insert(p);
      continue;
    }
    station.insert(p);
    moving += std::get<0>(p) == "N1XYZ-9";
  }
  expected = station;
  expected.insert({"W9OLD", -40000000, 10008333, "2026-03-01T08:00:00Z"});
  EXPECT_GE(moving, 3) << "the mobile's moves are in the history";
  for (const std::string& line : test::SplitLines(home.Read("BAKS/BACKUP.BK"))) {
    Point p;
    if (line.rfind("p,", 0) == 0 && RecordPoint(line.substr(2), "2026-03", p) &&
        std::get<1>(p) != 0)
      (SatelliteRecord(Record80(line.substr(2))) ? satellites : expected).insert(p);
  }
  bool fixedStation = false;
  for (const Point& p : expected) fixedStation |= std::get<0>(p) == "W1AW";
  EXPECT_TRUE(fixedStation) << "the backup's stations are exported too";

  ASSERT_EQ(Export(home, {"--export", "gpx", home.File("tracks.gpx")}), 0);
  ASSERT_EQ(Export(home, {"--export", "kml", home.File("tracks.kml")}), 0);
  EXPECT_EQ(GpxPoints(home.Read("tracks.gpx")), expected);
  EXPECT_EQ(KmlPoints(home.Read("tracks.kml")), expected);
  EXPECT_NE(home.Read("tracks.gpx").find("xmlns=\"http://www.topografix.com/GPX/1/1\""),
            std::string::npos);
  EXPECT_NE(home.Read("tracks.kml").find("xmlns=\"http://www.opengis.net/kml/2.2\""),
            std::string::npos);
  // The comment's "<" and "&" are escaped, so the files stay well-formed.
  for (const char* file : {"tracks.gpx", "tracks.kml"}) {
    const int lint = XmlLint(home.File(file));
    if (lint == -1) GTEST_SKIP() << "xmllint not installed";
    EXPECT_EQ(lint, 0) << file;
  }

  EXPECT_FALSE(satellites.empty()) << "the station tracked its satellites";
  ASSERT_EQ(Export(home, {"--export", "gpx", home.File("all.gpx"), "--satellites"}), 0);
  std::set<Point> all = expected;
  all.insert(satellites.begin(), satellites.end());
  EXPECT_EQ(GpxPoints(home.Read("all.gpx")), all);

  // One history named: that file alone.
  ASSERT_EQ(Export(home, {"--export", "gpx", home.File("one.gpx"), written}), 0);
  EXPECT_EQ(GpxPoints(home.Read("one.gpx")), station);
}

}  // namespace
}  // namespace kivo
