#include "osm/import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "maps/imported_maps.h"
#include "maps/map_index.h"
#include "osm/extract_reader.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace kivo {
namespace {

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Entries the home's map lists already take: the largest station list, and
// the other imports beside it.
int EntriesTaken(Files& files, const std::string& ownList) {
  int largest = 0, others = 0;
  std::vector<std::string> names;
  if (files.List("MAPLISTS\\MAPLIST.*", names) == 0) {
    for (const std::string& n : names) {
      std::vector<std::string> lines;
      if (files.ReadLines("MAPLISTS\\" + n, lines) == 0)
        largest = std::max(largest, ParseMapIndex(lines).count);
    }
  }
  if (files.List(kImportedMapLists, names) == 0) {
    for (const std::string& n : names) {
      if (Upper("MAPLISTS\\" + n) == Upper(ownList)) continue;
      std::vector<std::string> lines;
      if (files.ReadLines("MAPLISTS\\" + n, lines) == 0) others += ParseMapIndex(lines).count;
    }
  }
  return largest + others;
}

// The letter the import's tiles are written under, switching at each import
// so the new set is whole before the list points at it.
char NextGeneration(Files& files, const std::string& list, const std::string& prefix) {
  std::vector<std::string> lines;
  if (files.ReadLines(list, lines) != 0) return 'A';
  const MapIndexFile f = ParseMapIndex(lines);
  for (int i = 1; i <= f.count; ++i) {
    const std::string n = Upper(std::string(f.entries[static_cast<std::size_t>(i)].name.Trimmed()));
    if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0)
      return n[prefix.size()] == 'A' ? 'B' : 'A';
  }
  return 'A';
}

const char* kDetailWords[kOsmDetails] = {"motorways, coast, state lines",
                                         "main roads, rail, rivers, lakes", "streets and names"};

}  // namespace

std::string OsmListName(const std::string& name) {
  return "MAPLISTS\\" + name + ".OSM";
}

std::string OsmTilePrefix(const std::string& name) {
  return "OSM-" + name + "-";
}

std::string OsmImportName(const std::string& given, const std::string& extractPath) {
  std::string from = given;
  if (from.empty()) {
    const std::size_t slash = extractPath.find_last_of('/');
    from = slash == std::string::npos ? extractPath : extractPath.substr(slash + 1);
    // "georgia-latest.osm.pbf" is GEORGIA: the name ends at the first mark.
    std::size_t end = 0;
    while (end < from.size() && std::isalnum(static_cast<unsigned char>(from[end]))) ++end;
    from.resize(end);
  }
  std::string out;
  for (char c : from) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (out.size() > 8) out.resize(8);
  return out;
}

OsmImportResult ImportOsm(Files& files, const Clock& clock, const std::string& extractPath,
                          const std::string& name,
                          const std::function<void(const std::string&)>& status) {
  OsmImportResult res;
  auto fail = [&](int code, std::string why) {
    res.code = code;
    res.message = std::move(why);
    return res;
  };
  if (name.empty() || name.size() > 8 || !std::all_of(name.begin(), name.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) ||
               std::isdigit(static_cast<unsigned char>(c));
      }))
    return fail(err::kBadFileName,
                "the import's name must be 1 to 8 letters or digits, not \"" + name + "\"");

  const double start = clock.Elapsed();
  double lastShown = -1;
  auto show = [&](int pass, int64_t ways, double done) {
    const double now = clock.Elapsed();
    if (!status || (now - lastShown < 0.5 && done < 1)) return;
    lastShown = now;
    // The second pass reads the nodes and ways: most of the work.
    const double whole = pass == 1 ? done * 0.15 : 0.15 + done * 0.85;
    std::string line = "reading " + extractPath + ": " + std::to_string(ways) + " ways, " +
                       std::to_string(static_cast<int>(whole * 100)) + "%";
    if (whole > 0.02 && whole < 1)
      line += ", " + std::to_string(static_cast<int>((now - start) * (1 - whole) / whole) + 1) +
              " s left";
    status(line);
  };

  OsmExtract x;
  std::string why;
  if (!ReadOsmExtract(extractPath, x, why, show)) {
    while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
    return fail(err::kDeviceIo, "cannot read " + extractPath + ": " + why +
                                    "; nothing was imported and the home is unchanged");
  }
  if (x.roads == 0)
    return fail(err::kFileNotFound, extractPath + " holds no roads (" + std::to_string(x.waysRead) +
                                        " ways read); nothing was written");

  const std::string list = OsmListName(name);
  const std::string prefix = OsmTilePrefix(name);
  const int room = (kMapIndexSize - 1) - EntriesTaken(files, list);
  if (room <= 0)
    return fail(err::kOutOfMemory,
                "the map index has no room for another import; remove one (see README\\MAPS.TXT)");

  if (status) status("cutting maps from " + std::to_string(x.features.size()) + " lines read");
  OsmTileReport report;
  std::vector<OsmTile> tiles = CutOsmTiles(x, room, report);
  const char gen = NextGeneration(files, list, prefix);

  std::vector<std::string> entries;
  std::set<std::string> written;
  auto undo = [&]() {
    for (const std::string& n : written) files.Remove("MAPS\\" + n);
  };
  int seq = 0;
  for (const OsmTile& t : tiles) {
    char num[16];
    std::snprintf(num, sizeof num, "%03d", ++seq);
    const std::string entry = prefix + gen + num;
    std::string bytes;
    OsmTile copy = t;
    copy.map.title = "OpenStreetMap " + name + ", " + kDetailWords[static_cast<int>(t.detail)] +
                     " - (c) OpenStreetMap contributors";
    if (!WriteMapFile(copy.map, MapEncoding::kPlain, bytes, why)) {
      undo();
      return fail(err::kDeviceIo, "cannot make the map " + entry + ": " + why);
    }
    const std::string file = "MAPS\\" + entry + ".MAP";
    if (const int rc = files.WriteLines(file, SplitCrLf(bytes), Files::Write::kReplace)) {
      const std::string text = WriteFailureText(files, file, rc);
      undo();
      return fail(rc, text + "; the earlier maps are kept");
    }
    written.insert(entry + ".MAP");
    entries.push_back(entry + "," + Fixed(t.lat, 4) + "," + Fixed(t.lon, 4) + "," +
                      std::to_string(static_cast<int>(t.range)) + ", " +
                      kDetailWords[static_cast<int>(t.detail)] + " from " +
                      std::to_string(static_cast<int>(kOsmViewRange[static_cast<int>(t.detail)])) +
                      " miles");
    if (status)
      status("writing maps: " + std::to_string(seq) + " of " + std::to_string(tiles.size()));
  }

  const double midLat = (x.box.South() + x.box.North()) / 2;
  const double midLonW = -(x.box.West() + x.box.East()) / 2;
  std::string source = extractPath.substr(extractPath.find_last_of('/') + 1);
  std::vector<std::string> lines = {
      Fixed(midLat, 4) + " default latitude - OpenStreetMap import " + name,
      Fixed(midLonW, 4) + " default longitude (west positive)",
      "16 default range",
      "0 reserved",
      "Made by kivo --import-osm from " + source +
          ". Map data (c) OpenStreetMap contributors, ODbL.",
      "Its entries follow those of the map list in use; see README\\MAPS.TXT.",
      "* BEGIN *"};
  lines.insert(lines.end(), entries.begin(), entries.end());
  if (const int rc = files.WriteLines(list, lines, Files::Write::kReplace)) {
    const std::string text = WriteFailureText(files, list, rc);
    undo();
    return fail(rc, text + "; the earlier maps are kept");
  }
  // The earlier import's maps, now that the list no longer names them.
  std::vector<std::string> old;
  if (files.List("MAPS\\" + prefix + "*.MAP", old) == 0) {
    for (const std::string& n : old) {
      if (!written.count(Upper(n))) files.Remove("MAPS\\" + n);
    }
  }

  auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string sum = "imported " + source + " as " + name + ": " +
                    count(static_cast<std::size_t>(x.roads), "road", "roads") + " of " +
                    count(static_cast<std::size_t>(x.waysRead), "way", "ways") + ", " +
                    count(x.places.size(), "place", "places") +
                    "; maps written: " + std::to_string(report.kept[0]) + " from 64 miles, " +
                    std::to_string(report.kept[1]) + " from 16, " + std::to_string(report.kept[2]) +
                    " from 4, listed in " + list;
  const int left = (report.cells[0] - report.kept[0]) + (report.cells[1] - report.kept[1]) +
                   (report.cells[2] - report.kept[2]);
  if (left > 0)
    sum += "; " + count(static_cast<std::size_t>(left), "area", "areas") +
           " left out, the map index has room for " + std::to_string(room) + " maps";
  if (report.linesDropped > 0)
    sum += "; " +
           count(static_cast<std::size_t>(report.linesDropped), "line piece", "line pieces") +
           " left out where a map was full";
  sum += " (" + Fixed(clock.Elapsed() - start, 1) + " s)";
  res.message = sum;
  return res;
}

}  // namespace kivo
