#include "files/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/record_report.h"
#include "core/station_table.h"
#include "core/tables.h"
#include "files/backup.h"
#include "files/file_names.h"

namespace kivo {
namespace {

constexpr int64_t kDay = 86400;
// 129600 seconds. The product comes first, as 3 / 2 alone would be 1 in whole numbers.
constexpr int64_t kSlack = kDay * 3 / 2;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The caller has to make sure that both characters exist and are digits.
int Two(std::string_view s, std::size_t at) {
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

int64_t Moment(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

// Counts from the first of the month to the first of the next, so leap years come out right: 29
// for February 2024. December runs into January of the next year.
int DaysInMonth(int year, int month) {
  const int nextYear = month == 12 ? year + 1 : year;
  const int next = month == 12 ? 1 : month + 1;
  return static_cast<int>(DaysFromCivil(nextYear, next, 1) - DaysFromCivil(year, month, 1));
}

// e.g. "4221.00N" and "07103.60W": degrees, minutes with two decimals, a side.
bool PositionReads(std::string_view lat, std::string_view lon) {
  // Looks at all but the last character, the side letter, which is tested further down.
  const auto digits = [](std::string_view s, std::size_t dot) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      if (i == dot ? s[i] != '.' : !IsDigit(s[i])) return false;
    }
    return true;
  };
  // The lengths are tested first; the reads of lat[7] and lon[8] below rely on them.
  if (lat.size() != 8 || lon.size() != 9 || !digits(lat, 4) || !digits(lon, 5)) return false;
  return std::string_view("NnSs").find(lat[7]) != std::string_view::npos &&
         std::string_view("EeWw").find(lon[8]) != std::string_view::npos;
}

// Comments keep plain printable text; other bytes (8-bit, control) become "?".
std::string PlainText(std::string_view s) {
  std::string out;
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += u >= 32 && u < 127 ? c : '?';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  const std::size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : out.substr(first);
}

// Reads the source once and appends to a separate string, so the ampersands it puts in are not
// escaped again. Text going into either document as a name or comment passes through here.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// Mapping programs count longitude east positive.
std::string KmlCoordinates(const TrackPoint& p) {
  // KML wants the longitude first, then the latitude, with no space between them.
  return Degrees(-p.lon) + "," + Degrees(p.lat);
}

void AddRecord(TrackSet& set, std::string_view line, const CivilTime& written, bool satellites) {
  const Record80 r(ConvertOldRecord(line));
  // The tracker's satellite sub-points are no stations' tracks.
  if (!satellites && SatelliteRecord(r)) return;
  int64_t t = 0;
  if (!SoundText(line) || !PositionReads(r.Get(rec::kLat), r.Get(rec::kLon)) ||
      !StampMoment(r.Get(rec::kStamp), written, t)) {
    ++set.skipped;
    return;
  }
  const RecordPosition pos = ReadRecordPosition(r.Trimmed());
  std::string call(r.Get(rec::kCall));
  while (!call.empty() && call.back() == ' ') call.pop_back();
  if (call.empty() || std::fabs(pos.lat) > 90 || std::fabs(pos.lon) > 180 ||
      (pos.lat == 0 && pos.lon == 0)) {
    ++set.skipped;  // no position yet: the new row's template
    return;
  }
  auto it = std::find_if(set.stations.begin(), set.stations.end(),
                         [&](const StationTrack& s) { return s.call == call; });
  if (it == set.stations.end()) {
    set.stations.push_back({call, {}});
    it = set.stations.end() - 1;
  }
  it->points.push_back({t, pos.lat, pos.lon, PlainText(RecordComment(r))});
}

}  // namespace

// e.g. "2026-01-01T12:00:00Z"
std::string UtcText(int64_t t) {
  int64_t days = t / kDay;
  int64_t rest = t % kDay;
  // Division rounds toward zero, so moments before 1970 need a step back: -1 gives day 0 and rest
  // -1, which becomes day -1 and rest 86399, or 23:59:59.
  if (rest < 0) rest += kDay, --days;
  const CivilTime c = CivilFromDays(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return buf;
}

std::vector<std::string> TrackFileNames(Files& files) {
  std::vector<std::string> names;
  std::vector<std::string> found;
  // A listing that fails adds no names, and the backup is still looked for.
  if (files.List("HSTS\\*.HST", found) == 0) {
    for (const std::string& n : found) names.push_back("HSTS\\" + n);
  }
  if (files.Exists("BAKS\\BACKUP.BK")) names.emplace_back("BAKS\\BACKUP.BK");
  return names;
}

bool IsBackupName(std::string_view name) {
  return EndsWithNoCase(name, ".BK");
}

// Tries months from the latest backwards and takes the first that fits. For a file written 1 March
// 2026 10:00 the limit is 2 March 22:00: "282300" is too late in April and March and becomes 28
// February, while "020900" is still taken as 2 March. On false, utcSeconds is left as it was.
bool StampMoment(std::string_view stamp, const CivilTime& written, int64_t& utcSeconds) {
  // e.g. "211633z": the 21st, 16:33 UTC.
  if (stamp.size() < 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if (!IsDigit(stamp[i])) return false;
  }
  const int day = Two(stamp, 0), hour = Two(stamp, 2), minute = Two(stamp, 4);
  if (day < 1 || day > 31 || hour > 23 || minute > 59) return false;
  const int64_t limit = Moment(written.year, written.month, written.day, written.hour,
                               written.minute, written.second) +
                        kSlack;
  // From the month after the writing back: the first month whose day is not too late.
  int year = written.year, month = written.month + 1;
  // Month may start at 13 or fall to 0, and the two lines below carry it into the next or previous
  // year.
  for (int k = 0; k < 14; ++k, --month) {
    if (month < 1) month = 12, --year;
    if (month > 12) month = 1, ++year;
    // Months without such a day are passed over: day 31 in a file written on 1 May goes back to 31
    // March, not to a day in April.
    if (day > DaysInMonth(year, month)) continue;
    const int64_t t = Moment(year, month, day, hour, minute, 0);
    if (t <= limit) {
      utcSeconds = t;
      return true;
    }
  }
  return false;
}

TrackSet GatherTracks(const std::vector<TrackSource>& sources, bool satellites) {
  TrackSet set;
  for (const TrackSource& src : sources) {
    for (const std::string& line : src.lines) {
      if (src.backup) {
        if (line.rfind("p,", 0) != 0) continue;  // the backup's other lines hold no positions
        AddRecord(set, std::string_view(line).substr(2), src.written, satellites);
      } else if (!line.empty()) {
        AddRecord(set, line, src.written, satellites);
      }
    }
  }
  for (StationTrack& s : set.stations) {
    std::stable_sort(
        s.points.begin(), s.points.end(),
        [](const TrackPoint& a, const TrackPoint& b) { return a.utcSeconds < b.utcSeconds; });
    // The backup's last position is usually the history's last record again.
    s.points.erase(std::unique(s.points.begin(), s.points.end(),
                               [](const TrackPoint& a, const TrackPoint& b) {
                                 return a.utcSeconds == b.utcSeconds && a.lat == b.lat &&
                                        a.lon == b.lon;
                               }),
                   s.points.end());
  }
  return set;
}

std::string GpxDocument(const TrackSet& tracks) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"KIVO\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
      "  <metadata><name>KIVO track histories</name></metadata>\n";
  for (const StationTrack& s : tracks.stations) {
    x += "  <trk>\n    <name>" + Escaped(s.call) + "</name>\n    <trkseg>\n";
    for (const TrackPoint& p : s.points) {
      // The sign turns here: a stored longitude of 71.06, west, is written as -71.060000.
      x += "      <trkpt lat=\"" + Degrees(p.lat) + "\" lon=\"" + Degrees(-p.lon) + "\"><time>" +
           UtcText(p.utcSeconds) + "</time>";
      if (!p.comment.empty()) x += "<desc>" + Escaped(p.comment) + "</desc>";
      x += "</trkpt>\n";
    }
    x += "    </trkseg>\n  </trk>\n";
  }
  x += "</gpx>\n";
  return x;
}

std::string KmlDocument(const TrackSet& tracks) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document>\n"
      "  <name>KIVO track histories</name>\n";
  for (const StationTrack& s : tracks.stations) {
    // Escaped once, then used for the folder, its placemarks and the track line.
    const std::string call = Escaped(s.call);
    x += "  <Folder>\n    <name>" + call + "</name>\n";
    for (const TrackPoint& p : s.points) {
      x += "    <Placemark><name>" + call + "</name>";
      if (!p.comment.empty()) x += "<description>" + Escaped(p.comment) + "</description>";
      x += "<TimeStamp><when>" + UtcText(p.utcSeconds) + "</when></TimeStamp><Point><coordinates>" +
           KmlCoordinates(p) + "</coordinates></Point></Placemark>\n";
    }
    // A line needs two points; a station with a single one gets just its placemark.
    if (s.points.size() > 1) {
      x += "    <Placemark><name>" + call +
           " track</name><LineString><tessellate>1</tessellate>"
           "<coordinates>";
      for (std::size_t i = 0; i < s.points.size(); ++i) {
        // Spaces separate the points of a line, so one goes between pairs and none within.
        if (i > 0) x += ' ';
        x += KmlCoordinates(s.points[i]);
      }
      x += "</coordinates></LineString></Placemark>\n";
    }
    x += "  </Folder>\n";
  }
  x += "</Document>\n</kml>\n";
  return x;
}

}  // namespace kivo
