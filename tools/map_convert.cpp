// Builds the station's map library from public data:
//   kivo_mapconv WORLD_ATLAS_DIR US_ATLAS_DIR CITIES15000.TXT DATA_DIR
// Writes DATA_DIR/MAPS/*.MAP and DATA_DIR/MAPLISTS/MAPLIST.*.
//
// Every map is cut to the box its index range can show, and its scale is
// chosen so that its origin stays within twice the view's range (in degrees)
// of every view that selects it: the station projects the origin through the
// far-off rule, so a larger scale would shift the whole map on some views.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map_labels.h"
#include "maps/map_writer.h"

namespace {

using json = nlohmann::json;
using kivo::MapData;
using kivo::MapEncoding;
using kivo::MapLabelData;
using kivo::MapPolyline;

constexpr int kBudget = 2990;  // records, leaving room under the loader's 3000
constexpr double kPi = 3.14159265358979;

struct LonLat {
  double lon;  // east positive, as the sources give it
  double lat;
};
using Line = std::vector<LonLat>;

// Line classes and the colours they are drawn in.
enum Kind { kCoast, kCountryBorder, kNation, kStateBorder, kCountyLine };
// Indexed by Kind, so the order must follow the enum. The colour also serves as the line's type:
// Chain joins only lines of equal colour.
const int kColour[] = {11, 14, 11, 6, 5};
// Simplify multiplies its tolerance by this: at a tolerance of 4, a county line may stray 10 units
// and a coast only 4.
const double kWeight[] = {1, 1, 1, 1, 2.5};  // counties give way first

struct Layer {
  Kind kind;
  std::vector<Line> lines;
};

// Decoded TopoJSON: arcs in degrees and, per object, how many geometries use each arc.
struct Topology {
  // An arc's place in this list is its number; the lists in arcUse run parallel to it.
  std::vector<Line> arcs;
  std::map<std::string, std::vector<int>> arcUse;
};

// Throws when the file cannot be opened or parsed, or lacks an expected value; main reports the
// error and ends the run.
Topology ReadTopology(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  json j = json::parse(in);
  Topology t;
  // The file holds whole numbers; degrees are the number times the scale plus the translation.
  double sx = j["transform"]["scale"][0], sy = j["transform"]["scale"][1];
  double tx = j["transform"]["translate"][0], ty = j["transform"]["translate"][1];
  for (const json& arc : j["arcs"]) {
    Line line;
    long x = 0, y = 0;
    for (const json& pt : arc) {
      // Points after the first are stored as steps from the one before, so the sums must run
      // through the whole arc: 100, 5, -2 stand for 100, 105, 103.
      x += pt[0].get<long>();
      y += pt[1].get<long>();
      line.push_back({x * sx + tx, y * sy + ty});
    }
    t.arcs.push_back(std::move(line));
  }
  for (auto& [name, obj] : j["objects"].items()) {
    std::vector<int> use(t.arcs.size(), 0);
    for (const json& g : obj["geometries"]) {
      // A set, so that an arc counts once per geometry even if that geometry uses it twice.
      // Otherwise a line within one country could pass for a border between two.
      std::set<int> mine;
      // Arc numbers lie at different depths for polygons and multipolygons, so the walk goes down
      // until it meets numbers.
      auto walk = [&](auto&& self, const json& a) -> void {
        if (a.is_number()) {
          int i = a.get<int>();
          // A negative number means the arc is followed backwards, and ~i gives its index: -1 is
          // arc 0 and -3 is arc 2. The direction does not matter for counting.
          mine.insert(i < 0 ? ~i : i);
        } else {
          for (const json& e : a) self(self, e);
        }
      };
      if (g.contains("arcs")) walk(walk, g["arcs"]);
      for (int i : mine) use[static_cast<size_t>(i)]++;
    }
    t.arcUse[name] = std::move(use);
  }
  return t;
}

// Arcs of an object used by exactly `times` of its geometries (0: any), and
// not used by the geometries of `except` more than `exceptTimes`.
std::vector<Line> Arcs(const Topology& t, const std::string& object, int times,
                       const std::string& except = {}, int exceptTimes = 99) {
  std::vector<Line> out;
  // An object name the file does not have makes at() throw.
  const std::vector<int>& use = t.arcUse.at(object);
  for (size_t i = 0; i < t.arcs.size(); ++i) {
    // A count of 1 picks outlines and 2 picks borders between two neighbours. An arc the object
    // never uses is skipped even when times is 0.
    if (use[i] == 0 || (times != 0 && use[i] != times)) continue;
    // Objects of one file share the same arcs, so the index can be looked up in both. With
    // exceptTimes at 0, a county line that is also a state line is left to the state layer.
    if (!except.empty() && t.arcUse.at(except)[i] > exceptTimes) continue;
    out.push_back(t.arcs[i]);
  }
  return out;
}

struct City {
  std::string name;
  double lat, lon;  // lon east positive
  long population;
  bool capital;
};

std::vector<City> ReadCities(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<City> out;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) f.push_back(field);
    // The highest field read is 14, so a shorter line cannot be used and is passed over.
    if (f.size() < 15) continue;
    City c;
    c.name = f[2];
    c.lat = std::stod(f[4]);
    c.lon = std::stod(f[5]);
    // An empty population counts as 0, since stol would throw on empty text.
    c.population = std::stol(f[14].empty() ? "0" : f[14]);
    // PPLC is the GeoNames feature code for a country's capital.
    c.capital = f[7] == "PPLC";
    out.push_back(c);
  }
  return out;
}

// One map to make.
struct MapPlan {
  std::string name;  // file stem and index name
  double lat;        // centre, north positive
  double lonW;       // centre, west positive
  float range;       // index range, nautical miles
  MapEncoding encoding;
  std::string source;  // "world" (Natural Earth) or "us" (Census)
  std::string title;
};

struct Box {
  double north, south, west, east;  // west positive: west > east
};

// Brings a difference of longitudes into -180 to 180: 190 becomes -170. Both ends are left as they
// are.
double Wrap(double d) {
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// Cuts a segment to the box (Liang-Barsky); false when it misses.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double xmax,
                 double ymin, double ymax) {
  // t0 and t1 bound the part of the segment still inside, as fractions of its length. With x from
  // -1 to 3 and a box from 0 to 2, the left edge raises t0 to 1 / 4 and the right edge lowers t1
  // to 3 / 4, which gives x from 0 to 2.
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it lies outside altogether, or the edge does not cut
    // it and the division must be skipped.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double r = q[i] / p[i];
    // A negative p means the segment comes in over this edge, a positive one that it goes out.
    // Once the entry lies beyond the exit, nothing is left.
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // Both new ends are worked out from the old start, so all four values are needed before the
  // first is overwritten.
  double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
  return true;
}

using PointD = std::pair<double, double>;  // map units: X east of origin, Y south

// Marks in keep the points needed between a and b; the caller must have marked a and b themselves.
// The point farthest from the straight line a-b is kept if it is more than eps away, and both
// halves are then treated the same way.
void DouglasPeucker(const std::vector<PointD>& in, size_t a, size_t b, double eps,
                    std::vector<bool>& keep) {
  if (b <= a + 1) return;
  double ax = in[a].first, ay = in[a].second, bx = in[b].first, by = in[b].second;
  double len = std::hypot(bx - ax, by - ay);
  double worst = -1;
  size_t at = a;
  for (size_t i = a + 1; i < b; ++i) {
    // Distance to the line through both ends. When the ends coincide there is no such line, and
    // the distance to the point itself is taken, which also avoids a division by zero.
    double d =
        len > 1e-9
            ? std::fabs((bx - ax) * (ay - in[i].second) - (ax - in[i].first) * (by - ay)) / len
            : std::hypot(in[i].first - ax, in[i].second - ay);
    if (d > worst) {
      worst = d;
      at = i;
    }
  }
  if (worst > eps) {
    keep[at] = true;
    DouglasPeucker(in, a, at, eps, keep);
    DouglasPeucker(in, at, b, eps, keep);
  }
}

struct Projected {
  int type;
  double weight;
  std::vector<PointD> points;
};

// Joins lines of one type that meet end to end, so shared-border arcs cut at
// every junction become long chains that simplify without gaps.
std::vector<Projected> Chain(std::vector<Projected> lines) {
  // Ends are compared in hundredths of a map unit, so that tiny rounding differences do not keep
  // two lines apart.
  auto key = [](const PointD& p) {
    return std::make_pair(std::lround(p.first * 100), std::lround(p.second * 100));
  };
  // Each line is entered under both of its ends, since it may be joined from either. Used lines
  // stay in here and are passed over by their flag.
  std::multimap<std::pair<long, long>, size_t> ends;
  for (size_t i = 0; i < lines.size(); ++i) {
    ends.insert({key(lines[i].points.front()), i});
    ends.insert({key(lines[i].points.back()), i});
  }
  std::vector<bool> used(lines.size(), false);
  std::vector<Projected> out;
  // Gives the first unused line of the same type that ends at this point, or -1. Where three
  // borders meet, one of them carries on the chain and the third starts or ends its own.
  auto take = [&](const PointD& at, int type) -> long {
    auto range = ends.equal_range(key(at));
    for (auto it = range.first; it != range.second; ++it) {
      if (!used[it->second] && lines[it->second].type == type) return static_cast<long>(it->second);
    }
    return -1;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (used[i]) continue;
    // Marked before the search, or the line would find itself by its own end.
    used[i] = true;
    Projected cur = lines[i];
    // The chain grows at its back until nothing fits, is turned round and grows at the other end.
    // The second turn restores the direction of the line it started from.
    for (int side = 0; side < 2; ++side) {
      for (;;) {
        long j = take(cur.points.back(), cur.type);
        if (j < 0) break;
        used[static_cast<size_t>(j)] = true;
        std::vector<PointD> next = lines[static_cast<size_t>(j)].points;
        // The next line may have been found by its far end; it is turned so that it starts at the
        // joint.
        if (key(next.front()) != key(cur.points.back())) std::reverse(next.begin(), next.end());
        // The first point is left out because it is the joint, which the chain already has.
        cur.points.insert(cur.points.end(), next.begin() + 1, next.end());
      }
      std::reverse(cur.points.begin(), cur.points.end());
    }
    out.push_back(std::move(cur));
  }
  return out;
}

// Simplifies to a tolerance; drops what collapses below it.
std::vector<MapPolyline> Simplify(const std::vector<Projected>& lines, double eps) {
  std::vector<MapPolyline> out;
  for (const Projected& pl : lines) {
    // The weight makes county lines coarser than the rest at the same eps, so they give up records
    // first.
    double e = eps * pl.weight;
    const std::vector<PointD>& in = pl.points;
    if (in.size() < 2) continue;
    double minx = 1e18, maxx = -1e18, miny = 1e18, maxy = -1e18;
    for (auto [x, y] : in) {
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
    // A shape smaller than the tolerance in both directions, such as a tiny island, is dropped
    // whole.
    if (std::max(maxx - minx, maxy - miny) < e) continue;
    std::vector<bool> keep(in.size(), false);
    keep.front() = keep.back() = true;
    // A closed ring first splits at its farthest point.
    size_t far = 0;
    double fd = -1;
    for (size_t i = 0; i < in.size(); ++i) {
      double d = std::hypot(in[i].first - in[0].first, in[i].second - in[0].second);
      if (d > fd) fd = d, far = i;
    }
    // In a ring both ends are the same point and give no line to measure from. The farthest point
    // makes two proper stretches of it; an open line is merely given one more fixed point.
    keep[far] = true;
    DouglasPeucker(in, 0, far, e, keep);
    DouglasPeucker(in, far, in.size() - 1, e, keep);
    MapPolyline m;
    m.type = pl.type;
    for (size_t i = 0; i < in.size(); ++i) {
      if (!keep[i]) continue;
      // Rounding can bring neighbouring points together. The check for equal points comes after X
      // is moved from 0 to 1, so that points at 0 and 1 merge too.
      int x = static_cast<int>(std::lround(in[i].first));
      int y = static_cast<int>(std::lround(in[i].second));
      if (x == 0) x = 1;  // X = 0 marks a header
      if (!m.points.empty() && m.points.back() == std::make_pair(x, y)) continue;
      m.points.push_back({x, y});
    }
    // A line rounded down to a single point has nothing left to draw.
    if (m.points.size() >= 2) out.push_back(std::move(m));
  }
  return out;
}

// Loads the source data once and then makes as many maps from it as wanted. For each map, Layers
// picks the arcs, Project cuts them to the box and turns them into map units, Chain joins the
// pieces and Simplify thins them until they fit the record budget. Labels adds the towns, and the
// writer turns the result into bytes. Make changes no member, so the maps can be made in any
// order.
class Converter {
 public:
  Converter(const std::string& worldDir, const std::string& usDir, const std::string& cities)
      : world_(ReadTopology(worldDir + "/countries-50m.json")),
        worldFine_(ReadTopology(worldDir + "/countries-10m.json")),
        us_(ReadTopology(usDir + "/counties-10m.json")),
        cities_(ReadCities(cities)) {}

  // Makes one map file; returns its size in bytes.
  size_t Make(const MapPlan& plan, const std::string& mapsDir, bool fine) {
    // The box every view that selects this map lies in.
    double h = plan.range / 60.0;
    // A degree of longitude shrinks towards the poles, so the width is taken at the edge nearest
    // the pole. The cap at 80 keeps the cosine well above 0. For Connecticut, at 41.6 with a range
    // of 64, the edge is at 42.67 and w comes to about 1.93 degrees on either side.
    double poleward = std::min(80.0, std::fabs(plan.lat) + h);
    double w = std::min(180.0, plan.range / (45.0 * std::cos(poleward * kPi / 180)));
    Box box{std::min(90.0, plan.lat + h), std::max(-90.0, plan.lat - h), plan.lonW + w,
            plan.lonW - w};
    bool plain = plan.encoding == MapEncoding::kPlain;
    MapData map;
    map.title = plan.title;
    double scale;
    double originLat, originLonW;
    if (plain) {
      // Origin at the centre: negative units are allowed in this encoding.
      scale = 500.0 / (std::max(w, 180.0) / 2) * 0.98;
      // With w at 180 the scale is 500 / 90 * 0.98, about 5.44 units a degree, so X runs from
      // about -980 to 980.
      originLat = plan.lat;
      originLonW = plan.lonW;
    } else {
      // The box is 2 * w degrees wide, so the map is always 980 units across, whatever its range.
      scale = 500.0 / w * 0.98;
      originLat = box.north;
      originLonW = box.west + 1.0 / scale;  // keeps every X at 1 or more
    }
    map.originLat = static_cast<float>(originLat);
    map.originLon = static_cast<float>(originLonW);
    map.scale = static_cast<float>(scale);

    std::vector<Layer> layers = Layers(plan, fine);
    std::vector<Projected> projected;
    for (const Layer& layer : layers) {
      for (const Line& line : layer.lines)
        Project(line, box, plan.lonW, originLat, originLonW, scale, kColour[layer.kind],
                kWeight[layer.kind], projected);
    }
    projected = Chain(std::move(projected));
    // The budget fitter: the finest tolerance whose records fit.
    double lo = 0.3, hi = 400;
    // The coarsest result stands ready in case no finer one fits. From here on best belongs to the
    // tolerance in hi, and the report below prints hi for that reason.
    std::vector<MapPolyline> best = Simplify(projected, hi);
    for (int i = 0; i < 30; ++i) {
      // The search halves the ratio of the bounds, not their difference, because they lie more
      // than a thousandfold apart. The first try is sqrt(0.3 * 400), about 10.95.
      double mid = std::sqrt(lo * hi);
      std::vector<MapPolyline> s = Simplify(projected, mid);
      MapData probe;
      probe.lines = s;
      // Too many records means the tolerance must grow, so lo moves up; a fit is kept, and a finer
      // tolerance is tried next.
      if (kivo::MapRecordCount(probe) <= kBudget) {
        best = std::move(s);
        hi = mid;
      } else {
        lo = mid;
      }
    }
    map.lines = std::move(best);
    map.labels = Labels(plan, box);

    std::string bytes, error;
    // A map that cannot be encoded stops the whole run, with its name in the message.
    if (!kivo::WriteMapFile(map, plan.encoding, bytes, error)) {
      throw std::runtime_error(plan.name + ": " + error);
    }
    std::ofstream out(mapsDir + "/" + plan.name + ".MAP", std::ios::binary);
    out << bytes;
    std::printf("%-10s %6zu bytes %5d records %3zu labels tolerance %.2f\n", plan.name.c_str(),
                bytes.size(), kivo::MapRecordCount(map), map.labels.size(), hi);
    return bytes.size();
  }

 private:
  std::vector<Layer> Layers(const MapPlan& plan, bool fine) const {
    std::vector<Layer> layers;
    // Any source other than "us" is drawn from the world data.
    if (plan.source == "us") {
      layers.push_back({kNation, Arcs(us_, "nation", 1)});
      // Arcs used by two states are the borders between them. Coasts and the outer border belong
      // to one state only and come from the nation layer, so they are not drawn twice.
      layers.push_back({kStateBorder, Arcs(us_, "states", 2)});
      // County lines appear up to a range of 512: the region maps have them, while Alaska at 1024
      // and the USA map do not.
      if (plan.range <= 512) layers.push_back({kCountyLine, Arcs(us_, "counties", 2, "states", 0)});
    } else {
      const Topology& t = fine ? worldFine_ : world_;
      layers.push_back({kCoast, Arcs(t, "land", 0)});
      // A coast belongs to one country only and is left out here, since the land layer has it
      // already.
      layers.push_back({kCountryBorder, Arcs(t, "countries", 2)});
    }
    return layers;
  }

  static void Project(const Line& line, const Box& box, double centreLonW, double originLat,
                      double originLonW, double scale, int type, double weight,
                      std::vector<Projected>& out) {
    // Longitudes are taken within 180 degrees of the map's centre.
    auto x = [&](double lonE) { return centreLonW + Wrap(-lonE - centreLonW); };
    // cur collects the piece in progress. flush stores it if it has two points or more and empties
    // it, keeping its type and weight for the next piece.
    Projected cur{type, weight, {}};
    auto flush = [&]() {
      if (cur.points.size() >= 2) out.push_back(cur);
      cur.points.clear();
    };
    // Longitude counts west, so subtracting it from the origin makes X grow eastward, and Y grows
    // southward in the same way. With the origin at 75 west and 100 units a degree, 73 west lies
    // at X = 200.
    auto unit = [&](double lonW, double lat) {
      return PointD{(originLonW - lonW) * scale, (originLat - lat) * scale};
    };
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      double x0 = x(line[i].lon), y0 = line[i].lat, x1 = x(line[i + 1].lon), y1 = line[i + 1].lat;
      // After wrapping, so large a step means the line crosses the meridian opposite the centre.
      // Drawn as it stands it would streak across the whole map, so the piece ends there.
      if (std::fabs(x1 - x0) > 180) {
        flush();
        continue;
      }
      double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
      // The smaller x bound is the east side, because longitudes are west positive here.
      if (!ClipSegment(cx0, cy0, cx1, cy1, box.east, box.west, box.south, box.north)) {
        flush();
        continue;
      }
      PointD a = unit(cx0, cy0);
      // The cut segment does not start where the last one ended, as when a line comes back into
      // the box, so a new piece begins.
      if (cur.points.empty() || std::hypot(cur.points.back().first - a.first,
                                           cur.points.back().second - a.second) > 1e-6) {
        flush();
        cur.points.push_back(a);
      }
      cur.points.push_back(unit(cx1, cy1));
      // The far end was cut, so the line leaves the box here and the piece must not run on to
      // where it returns.
      if (cx1 != x1 || cy1 != y1) flush();
    }
    flush();
  }

  std::vector<MapLabelData> Labels(const MapPlan& plan, const Box& box) const {
    std::vector<kivo::mapconv::Town> in;
    for (const City& c : cities_) {
      // Towns are wrapped about the centre as the lines are, so that both agree on maps near the
      // 180th meridian.
      double lonW = plan.lonW + Wrap(-c.lon - plan.lonW);
      if (c.lat > box.north || c.lat < box.south || lonW > box.west || lonW < box.east) continue;
      in.push_back({c.name, c.lat, lonW, c.population, c.capital});
    }
    return kivo::mapconv::PlaceLabels({plan.lat, plan.lonW, plan.range}, std::move(in));
  }

  Topology world_;
  Topology worldFine_;
  Topology us_;
  std::vector<City> cities_;
};

// US states: name, centre, index range.
struct Place {
  // Points to text kept elsewhere: a literal in the tables below, or the names list filled by
  // WorldTiles.
  const char* name;
  double lat, lonW;
  float range;
  const char* title;
};

// The name becomes the file stem, the index name and the word that pick looks for, so a change
// here must be made in main's lists too. The range sets the size of the box and decides whether
// county lines are drawn.
const Place kStates[] = {
    {"AL", 32.8, 86.8, 256, "Alabama"},        {"AK", 63.5, 152.0, 1024, "Alaska"},
    {"AZ", 34.2, 111.7, 256, "Arizona"},       {"AR", 34.9, 92.4, 256, "Arkansas"},
    {"CA", 37.2, 119.5, 512, "California"},    {"CO", 39.0, 105.5, 256, "Colorado"},
    {"CT", 41.6, 72.7, 64, "Connecticut"},     {"DE", 39.0, 75.5, 64, "Delaware"},
    {"FL", 28.1, 83.8, 512, "Florida"},        {"GA", 32.7, 83.4, 256, "Georgia"},
    {"HI", 20.6, 157.4, 256, "Hawaii"},        {"ID", 45.4, 114.6, 512, "Idaho"},
    {"IL", 39.9, 89.2, 256, "Illinois"},       {"IN", 39.9, 86.3, 256, "Indiana"},
    {"IA", 42.0, 93.5, 256, "Iowa"},           {"KS", 38.5, 98.4, 256, "Kansas"},
    {"KY", 37.8, 85.7, 256, "Kentucky"},       {"LA", 31.0, 91.9, 256, "Louisiana"},
    {"ME", 45.3, 69.2, 256, "Maine"},          {"MD", 39.0, 76.9, 128, "Maryland"},
    {"MA", 42.2, 71.6, 128, "Massachusetts"},  {"MI", 44.9, 85.5, 512, "Michigan"},
    {"MN", 46.3, 94.3, 512, "Minnesota"},      {"MS", 32.7, 89.7, 256, "Mississippi"},
    {"MO", 38.4, 92.5, 256, "Missouri"},       {"MT", 47.0, 109.6, 512, "Montana"},
    {"NE", 41.5, 99.8, 256, "Nebraska"},       {"NV", 38.5, 116.9, 512, "Nevada"},
    {"NH", 43.7, 71.6, 128, "New Hampshire"},  {"NJ", 40.2, 74.7, 128, "New Jersey"},
    {"NM", 34.4, 106.1, 256, "New Mexico"},    {"NY", 42.9, 75.5, 256, "New York"},
    {"NC", 35.5, 79.4, 256, "North Carolina"}, {"ND", 47.5, 100.5, 256, "North Dakota"},
    {"OH", 40.3, 82.8, 256, "Ohio"},           {"OK", 35.6, 97.5, 256, "Oklahoma"},
    {"OR", 44.0, 120.6, 256, "Oregon"},        {"PA", 40.9, 77.8, 256, "Pennsylvania"},
    {"RI", 41.7, 71.5, 64, "Rhode Island"},    {"SC", 33.6, 80.9, 256, "South Carolina"},
    {"SD", 44.4, 100.2, 256, "South Dakota"},  {"TN", 35.9, 86.4, 256, "Tennessee"},
    {"TX", 31.3, 99.3, 512, "Texas"},          {"UT", 39.3, 111.7, 256, "Utah"},
    {"VT", 44.0, 72.7, 128, "Vermont"},        {"VA", 37.9, 78.8, 256, "Virginia"},
    {"WA", 47.4, 120.5, 256, "Washington"},    {"WV", 38.6, 80.6, 256, "West Virginia"},
    {"WI", 44.6, 89.9, 256, "Wisconsin"},      {"WY", 43.0, 107.5, 256, "Wyoming"},
};

// All have a range of 512, the largest that still gets county lines.
const Place kRegions[] = {
    {"US-NE", 42.5, 74.0, 512, "US Northeast"},
    {"US-SE", 32.0, 83.0, 512, "US Southeast"},
    {"US-MID", 38.0, 79.0, 512, "US Mid-Atlantic"},
    {"US-CEN", 38.5, 96.0, 512, "US Central"},
    {"US-NCEN", 44.0, 92.0, 512, "US North Central"},
    {"US-SCEN", 32.5, 95.0, 512, "US South Central"},
    {"US-MTN", 41.0, 108.0, 512, "US Mountain"},
    {"US-NW", 45.0, 119.0, 512, "US Northwest"},
    {"US-SW", 35.5, 115.0, 512, "US Southwest"},
    {"US-GL", 43.5, 84.5, 512, "US Great Lakes"},
};

const Place kMetros[] = {
    {"ATLANTA", 33.75, 84.39, 32, "Atlanta"},       {"NYC", 40.72, 73.95, 32, "New York City"},
    {"LOSANGEL", 34.05, 118.25, 32, "Los Angeles"}, {"CHICAGO", 41.85, 87.75, 32, "Chicago"},
    {"DC", 38.9, 77.03, 32, "Washington DC"},       {"SFBAY", 37.7, 122.2, 32, "San Francisco Bay"},
    {"SEATTLE", 47.6, 122.3, 32, "Seattle"},        {"HOUSTON", 29.76, 95.37, 32, "Houston"},
    {"DENVER", 39.74, 104.99, 32, "Denver"},        {"DALLAS", 32.8, 96.9, 32, "Dallas-Fort Worth"},
    {"BOSTON", 42.36, 71.06, 32, "Boston"},         {"MIAMI", 25.9, 80.3, 32, "Miami"},
};

// World tiles: name, centre, range. Coverage stays below 75 degrees so the
// longitudinal span the far-off rule allows stays useful.
std::vector<Place> WorldTiles(std::vector<std::string>& names) {
  std::vector<Place> out;
  names.clear();
  names.reserve(64);
  auto add = [&](double lat, double lonE, float range) {
    char buf[16];
    // The signs become letters: latitude 30 and longitude -45 give WN30W045. The equator counts as
    // N and longitude 0 as E.
    std::snprintf(buf, sizeof buf, "W%c%02d%c%03d", lat >= 0 ? 'N' : 'S',
                  static_cast<int>(std::fabs(lat)), lonE >= 0 ? 'E' : 'W',
                  static_cast<int>(std::fabs(lonE)));
    names.emplace_back(buf);
    // The name stays null for now, because names is still growing.
    out.push_back({nullptr, lat, -lonE, range, "World tile"});
  };
  for (double lat : {-30.0, 0.0, 30.0}) {
    // Stops short of 180, which is the same meridian as -180. This loop makes 24 tiles and the
    // next 12.
    for (double lon = -180; lon < 180; lon += 45) add(lat, lon, 2048);
  }
  for (double lat : {-55.0, 55.0}) {
    for (double lon = -180; lon < 180; lon += 60) add(lat, lon, 1024);
  }
  // The pointers are taken only when the list is complete, since growth could move the strings.
  // The caller must keep names alive and unchanged for as long as it uses the places.
  for (size_t i = 0; i < out.size(); ++i) out[i].name = names[i].c_str();
  return out;
}

struct IndexEntry {
  std::string name;
  double lat, lonW;
  float range;
  std::string comment;
};

void WriteIndex(const std::string& path, double lat, double lonW, float range,
                const std::string& what, std::vector<IndexEntry> entries) {
  // The last map covering a view wins, so the widest ranges go first and the most detailed end up
  // last. Entries of equal range keep the order they were given in, which makes that order matter
  // too.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.range > b.range; });
  // Binary mode, so that the CR LF written out below reaches the file unchanged on every platform.
  std::ofstream out(path, std::ios::binary);
  char buf[200];
  std::snprintf(buf, sizeof buf, "%.2f default latitude - %s\r\n", lat, what.c_str());
  out << buf;
  std::snprintf(buf, sizeof buf, "%.2f default longitude (west positive)\r\n", lonW);
  out << buf;
  std::snprintf(buf, sizeof buf, "%g default range\r\n", range);
  out << buf;
  out << "0 reserved\r\n";
  out << "Maps made from Natural Earth and US Census data, labels from GeoNames;\r\n";
  out << "see MAPS\\SOURCES.md. Entries: name, latitude, longitude (west positive),\r\n";
  out << "range in miles. Larger maps first: the last map covering the view wins.\r\n";
  out << "* BEGIN *\r\n";
  for (const IndexEntry& e : entries) {
    std::snprintf(buf, sizeof buf, "%s,%.2f,%.2f,%g, %s\r\n", e.name.c_str(), e.lat, e.lonW,
                  e.range, e.comment.c_str());
    out << buf;
  }
  // An index may hold 167 entries at most. The largest, MAPLIST.USA, has 110: 1 world map, 36
  // tiles, 1 national map, 10 regions, 50 states and 12 metros.
  if (entries.size() >= 168) throw std::runtime_error(path + ": too many entries");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: kivo_mapconv WORLD_ATLAS_DIR US_ATLAS_DIR CITIES15000.TXT DATA_DIR\n";
    // Wrong usage ends with 2, a failure during the work with 1.
    return 2;
  }
  try {
    Converter conv(argv[1], argv[2], argv[3]);
    std::string data = argv[4];
    // Both directories must exist beforehand, because opening a file for writing does not create
    // them.
    std::string maps = data + "/MAPS", lists = data + "/MAPLISTS";
    size_t total = 0;
    std::vector<IndexEntry> world, usa, tiles;

    // The only map in the plain encoding, which allows the negative units that its origin at the
    // centre brings. Its range makes the box the whole globe.
    MapPlan w{"WORLD", 0, 0, 16384, MapEncoding::kPlain, "world", "World"};
    total += conv.Make(w, maps, false);
    world.push_back({"WORLD", 0, 0, 16384, "World, Natural Earth 1:50m"});

    // Declared outside the loop because the tiles' names point into it.
    std::vector<std::string> tileNames;
    for (const Place& t : WorldTiles(tileNames)) {
      MapPlan s{t.name, t.lat, t.lonW, t.range, MapEncoding::kLineFormat, "world", t.title};
      total += conv.Make(s, maps, false);
      tiles.push_back({t.name, t.lat, t.lonW, t.range, "World tile"});
    }
    MapPlan us{"USA", 39.0, 98.0, 2048, MapEncoding::kLineFormat, "us", "United States"};
    total += conv.Make(us, maps, false);
    std::vector<IndexEntry> national = {{"USA", 39.0, 98.0, 2048, "United States"}};

    std::vector<IndexEntry> regions, states, metros;
    for (const Place& r : kRegions) {
      MapPlan s{r.name, r.lat, r.lonW, r.range, MapEncoding::kLineFormat, "us", r.title};
      total += conv.Make(s, maps, false);
      regions.push_back({r.name, r.lat, r.lonW, r.range, r.title});
    }
    for (const Place& st : kStates) {
      MapPlan s{st.name, st.lat, st.lonW, st.range, MapEncoding::kCompressed, "us", st.title};
      total += conv.Make(s, maps, false);
      states.push_back({st.name, st.lat, st.lonW, st.range, st.title});
    }
    for (const Place& m : kMetros) {
      MapPlan s{m.name, m.lat, m.lonW, m.range, MapEncoding::kCompressed, "us", m.title};
      total += conv.Make(s, maps, false);
      metros.push_back({m.name, m.lat, m.lonW, m.range, m.title});
    }
    std::printf("total %zu bytes\n", total);

    // Puts the lists together in the order given, which WriteIndex keeps among maps of equal
    // range.
    auto join = [](std::initializer_list<const std::vector<IndexEntry>*> parts) {
      std::vector<IndexEntry> out;
      for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
      return out;
    };
    WriteIndex(lists + "/MAPLIST.USA", 39.5, 98.35, 1200, "United States",
               join({&world, &tiles, &national, &regions, &states, &metros}));
    WriteIndex(lists + "/MAPLIST.WLD", 20, 0, 9000, "World", join({&world, &tiles, &national}));
    // Starts with the world, tile and national maps, then adds the wanted names. These come in the
    // order of the tables, not of the request, and a name that matches no entry adds nothing.
    auto pick = [&](std::initializer_list<const char*> wanted) {
      std::vector<IndexEntry> out = join({&world, &tiles, &national});
      for (const auto* group : {&regions, &states, &metros}) {
        for (const IndexEntry& e : *group) {
          for (const char* n : wanted) {
            if (e.name == n) out.push_back(e);
          }
        }
      }
      return out;
    };
    WriteIndex(lists + "/MAPLIST.EAS", 38, 80, 600, "Eastern US",
               pick({"US-NE", "US-SE", "US-MID", "US-GL", "ME", "NH",     "VT",      "MA",
                     "RI",    "CT",    "NY",     "NJ",    "PA", "DE",     "MD",      "VA",
                     "WV",    "NC",    "SC",     "GA",    "FL", "AL",     "TN",      "KY",
                     "OH",    "MI",    "IN",     "NYC",   "DC", "BOSTON", "ATLANTA", "MIAMI"}));
    WriteIndex(lists + "/MAPLIST.WES", 40, 115, 600, "Western US",
               pick({"US-NW", "US-SW", "US-MTN",   "WA",    "OR",      "CA",    "NV",
                     "ID",    "MT",    "WY",       "UT",    "CO",      "AZ",    "NM",
                     "AK",    "HI",    "LOSANGEL", "SFBAY", "SEATTLE", "DENVER"}));
    WriteIndex(lists + "/MAPLIST.SE", 32, 84, 400, "Southeastern US",
               pick({"US-SE", "GA", "FL", "AL", "SC", "NC", "TN", "MS", "ATLANTA", "MIAMI"}));
    WriteIndex(
        lists + "/MAPLIST.MID", 39, 77, 300, "Mid-Atlantic US",
        pick({"US-MID", "US-NE", "VA", "MD", "DE", "NJ", "PA", "WV", "NY", "NC", "DC", "NYC"}));
    WriteIndex(lists + "/MAPLIST.CEN", 38.5, 95, 600, "Central US",
               pick({"US-CEN", "US-NCEN", "US-SCEN", "US-GL",   "KS",      "NE",    "IA",
                     "MO",     "OK",      "TX",      "AR",      "LA",      "MN",    "WI",
                     "IL",     "ND",      "SD",      "CHICAGO", "HOUSTON", "DALLAS"}));
  } catch (const std::exception& e) {
    // Files written before the failure stay where they are.
    std::cerr << "kivo_mapconv: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
