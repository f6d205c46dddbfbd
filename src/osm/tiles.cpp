#include "osm/tiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "gfx/font.h"
#include "maps/map_state.h"

namespace kivo {
namespace {

constexpr double kUnit = 1e-7;  // degrees per OSM coordinate unit
constexpr double kPi = 3.14159265358979;
// A cell is a little smaller than its tile's coverage, so views on its edges are held.
constexpr double kCellShare = 0.9;
// Degrees a view reaches from its centre per mile of range: 175 pixel rows
// at 10000 pixels a degree per mile; 320 columns, narrowed by the aspect.
constexpr double kViewHalfLat = 175.0 / 10000;
constexpr double kViewHalfLon = 320.0 / (10000 * 1.3714286);
constexpr int kMaxUnits = 32000;  // map units across a tile, inside 16 bits
constexpr double kMaxScale = 100000;
constexpr int kRecordBudget = kMapPoints;
constexpr std::size_t kLabelBudget = kMapLabels;

// Near the poles a degree of longitude is taken as at 85 degrees, so cells
// and tiles stay finite.
double Cos(double latDeg) {
  return std::cos(std::min(85.0, std::fabs(latDeg)) * kPi / 180);
}

struct Box {
  double west, south, east, north;  // degrees, east positive
};

// The cells of one detail, centred on the extract: rows of equal height,
// each row's cells as wide as the selection rule allows at its latitude.
struct Grid {
  OsmDetail detail;
  double viewRange, tileRange;
  double south, rowHeight, midLon, lonSpan;
  int rows;
  double RowSouth(int i) const { return south + i * rowHeight; }
  double CellWidth(int i) const {
    const double s = RowSouth(i), n = s + rowHeight;
    const double nearEquator = (s < 0 && n > 0) ? 0 : std::min(std::fabs(s), std::fabs(n));
    return kCellShare * 2 * (tileRange - viewRange) / (45 * Cos(nearEquator));
  }
  int Columns(int i) const {
    return std::max(1, static_cast<int>(std::ceil(lonSpan / CellWidth(i))));
  }
  double RowWest(int i) const { return midLon - Columns(i) * CellWidth(i) / 2; }
  double MarginLat() const { return kViewHalfLat * viewRange * 1.05; }
  double MarginLon(int i) const {
    const double s = RowSouth(i), n = s + rowHeight;
    const double poleward = std::min(80.0, std::max(std::fabs(s), std::fabs(n)));
    return kViewHalfLon * viewRange / Cos(poleward) * 1.05;
  }
  Box Cell(int i, int j) const {
    const double w = CellWidth(i), west = RowWest(i);
    return Box{west + j * w, RowSouth(i), west + (j + 1) * w, RowSouth(i) + rowHeight};
  }
  Box Content(int i, int j) const {
    Box c = Cell(i, j);
    const double ml = MarginLat(), mo = MarginLon(i);
    return Box{c.west - mo, c.south - ml, c.east + mo, c.north + ml};
  }
};

Grid MakeGrid(OsmDetail d, const OsmBox& box) {
  Grid g;
  g.detail = d;
  g.viewRange = kOsmViewRange[static_cast<int>(d)];
  g.tileRange = kOsmTileRange[static_cast<int>(d)];
  g.rowHeight = kCellShare * 2 * (g.tileRange - g.viewRange) / 60;
  const double latSpan = box.North() - box.South();
  g.rows = std::max(1, static_cast<int>(std::ceil(latSpan / g.rowHeight)));
  g.south = (box.South() + box.North()) / 2 - g.rows * g.rowHeight / 2;
  g.midLon = (box.West() + box.East()) / 2;
  g.lonSpan = box.East() - box.West();
  return g;
}

struct Cell {
  std::vector<uint32_t> features;
};

using CellKey = std::pair<int, int>;

// A polyline in a tile's units.
struct Piece {
  std::vector<std::pair<int, int>> points;
  const OsmFeature* feature;
  double lengthDeg;  // on the ground, longitude scaled by the cosine
};

struct TileFrame {
  Box content;
  double scale;
  double originLat, originLonEast;
  double cosLat;
  double UnitX(double lon) const { return (lon - originLonEast) * scale + 1; }
  double UnitY(double lat) const { return (originLat - lat) * scale; }
};

// Liang-Barsky: the part of segment a-b inside the box, as parameters t0..t1.
bool ClipSegment(double ax, double ay, double bx, double by, const Box& b, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - b.west, b.east - ax, ay - b.south, b.north - ay};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return true;
}

// The feature's runs inside the tile, in tile units.
void ClipFeature(const OsmExtract& x, const OsmFeature& f, const TileFrame& fr,
                 std::vector<Piece>& out) {
  Piece cur{{}, &f, 0};
  auto flush = [&]() {
    if (cur.points.size() >= 2) out.push_back(std::move(cur));
    cur = Piece{{}, &f, 0};
  };
  auto add = [&](double lon, double lat) {
    const int ux = std::clamp(static_cast<int>(std::lround(fr.UnitX(lon))), 1, kMaxUnits + 1);
    const int uy = std::clamp(static_cast<int>(std::lround(fr.UnitY(lat))), 0, kMaxUnits);
    if (!cur.points.empty() && cur.points.back() == std::make_pair(ux, uy)) return;
    cur.points.emplace_back(ux, uy);
  };
  const int32_t* c = x.coords.data() + f.first;
  for (uint32_t k = 0; k + 1 < f.count; ++k) {
    const double ax = c[2 * k] * kUnit, ay = c[2 * k + 1] * kUnit;
    const double bx = c[2 * k + 2] * kUnit, by = c[2 * k + 3] * kUnit;
    double t0, t1;
    if (!ClipSegment(ax, ay, bx, by, fr.content, t0, t1)) {
      flush();
      continue;
    }
    const double sx = ax + (bx - ax) * t0, sy = ay + (by - ay) * t0;
    const double ex = ax + (bx - ax) * t1, ey = ay + (by - ay) * t1;
    if (cur.points.empty() || t0 > 0) {
      if (t0 > 0) flush();
      add(sx, sy);
    }
    add(ex, ey);
    cur.lengthDeg += std::hypot((ex - sx) * fr.cosLat, ey - sy);
    if (t1 < 1) flush();
  }
  flush();
}

// Joins pieces of one kind and name that meet end to end (a street is many
// ways, split at its crossings), so it costs one header and carries its name
// where it is long enough.
void JoinPieces(std::vector<Piece>& pieces) {
  struct End {
    int type, name, x, y;
    std::size_t piece;
    auto Key() const { return std::tie(type, name, x, y); }
  };
  auto endOf = [&](std::size_t i, bool last) {
    const Piece& p = pieces[i];
    const auto& pt = last ? p.points.back() : p.points.front();
    return End{p.feature->cls.type, p.feature->name, pt.first, pt.second, i};
  };
  std::vector<End> ends;
  ends.reserve(pieces.size() * 2);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ends.push_back(endOf(i, false));
    ends.push_back(endOf(i, true));
  }
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.Key() < b.Key(); });
  std::vector<char> gone(pieces.size(), 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (gone[i]) continue;
    Piece& p = pieces[i];
    for (;;) {
      const End e = endOf(i, true);
      auto it = std::lower_bound(ends.begin(), ends.end(), e,
                                 [](const End& a, const End& b) { return a.Key() < b.Key(); });
      std::size_t found = pieces.size();
      for (; it != ends.end() && it->Key() == e.Key(); ++it) {
        if (it->piece != i && !gone[it->piece]) {
          found = it->piece;
          break;
        }
      }
      if (found == pieces.size()) break;
      Piece& q = pieces[found];
      if (q.points.front() != p.points.back()) std::reverse(q.points.begin(), q.points.end());
      p.points.insert(p.points.end(), q.points.begin() + 1, q.points.end());
      p.lengthDeg += q.lengthDeg;
      gone[found] = 1;
      if (p.points.front() == p.points.back()) break;  // a ring
    }
  }
  std::size_t keep = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!gone[i]) {
      if (keep != i) pieces[keep] = std::move(pieces[i]);
      ++keep;
    }
  }
  pieces.resize(keep);
}

// Douglas-Peucker within tol units; the ends always stay.
void Simplify(const std::vector<std::pair<int, int>>& in, double tol,
              std::vector<std::pair<int, int>>& out) {
  out.clear();
  const std::size_t n = in.size();
  if (n <= 2 || tol <= 0) {
    out = in;
    return;
  }
  std::vector<char> keep(n, 0);
  keep[0] = keep[n - 1] = 1;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
  const double tol2 = tol * tol;
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    if (b <= a + 1) continue;
    const double ax = in[a].first, ay = in[a].second;
    const double dx = in[b].first - ax, dy = in[b].second - ay;
    const double len2 = dx * dx + dy * dy;
    double worst = -1;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      const double px = in[i].first - ax, py = in[i].second - ay;
      double d2;
      if (len2 == 0) {
        d2 = px * px + py * py;
      } else {
        const double cr = px * dy - py * dx;
        d2 = cr * cr / len2;
      }
      if (d2 > worst) {
        worst = d2;
        at = i;
      }
    }
    if (worst > tol2) {
      keep[at] = 1;
      stack.push_back({a, at});
      stack.push_back({at, b});
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (keep[i]) out.push_back(in[i]);
  }
}

// Whether a label would print over one already placed, at the widest view
// both show at; text ends just left of its point, one 14-pixel row high.
bool Collides(const MapLabelData& l, const std::vector<MapLabelData>& placed, double cosLat) {
  for (const MapLabelData& o : placed) {
    const double view = std::min(l.range, o.range);
    const double pxLat = 10000 / view, pxLon = pxLat * 1.3714286 * cosLat;
    const double ax = -l.lon * pxLon, ay = -l.lat * pxLat;
    const double bx = -o.lon * pxLon, by = -o.lat * pxLat;
    const double aw = 8.0 * static_cast<double>(l.text.size());
    const double bw = 8.0 * static_cast<double>(o.text.size());
    if (ax - aw < bx + 4 && bx - bw < ax + 4 && std::fabs(ay - by) < 14) return true;
  }
  return false;
}

// A way's name along it: centred on its middle (the text, which ends just
// left of its point, is shifted east by half its width), at the widest of
// the close views where the way is longer than the name and the name is
// clear of the others.
void RoadLabel(const Piece& p, const std::string& text, const TileFrame& fr,
               std::vector<MapLabelData>& labels) {
  static constexpr float kRanges[] = {2, 1, 0.5f};
  const double widthPx = 8.0 * static_cast<double>(text.size()) + 16;
  double half = 0;
  for (std::size_t i = 1; i < p.points.size(); ++i) {
    half += std::hypot(p.points[i].first - p.points[i - 1].first,
                       p.points[i].second - p.points[i - 1].second);
  }
  half /= 2;
  double mx = p.points[0].first, my = p.points[0].second;
  for (std::size_t i = 1; i < p.points.size(); ++i) {
    const double sx = p.points[i - 1].first, sy = p.points[i - 1].second;
    const double seg = std::hypot(p.points[i].first - sx, p.points[i].second - sy);
    if (seg >= half && seg > 0) {
      mx = sx + (p.points[i].first - sx) * half / seg;
      my = sy + (p.points[i].second - sy) * half / seg;
      break;
    }
    half -= seg;
  }
  const double lonEast = fr.originLonEast + (mx - 1) / fr.scale;
  const double lat = fr.originLat - my / fr.scale;
  for (float r : kRanges) {
    if (p.lengthDeg * 10000 / r < widthPx) continue;
    const double shift =
        8.0 * static_cast<double>(text.size()) / 2 / (10000 / r * 1.3714286 * fr.cosLat);
    MapLabelData l{text, static_cast<float>(lat), static_cast<float>(-(lonEast + shift)), r};
    if (Collides(l, labels, fr.cosLat)) continue;
    labels.push_back(l);
    return;
  }
}

OsmTile BuildTile(const OsmExtract& x, const Grid& g, CellKey key, const Cell& cell,
                  OsmTileReport& report) {
  const Box cb = g.Cell(key.first, key.second);
  TileFrame fr;
  fr.content = g.Content(key.first, key.second);
  const double latSpan = fr.content.north - fr.content.south;
  const double lonSpan = fr.content.east - fr.content.west;
  fr.scale =
      std::max(1.0, std::floor(std::min({kMaxUnits / latSpan, kMaxUnits / lonSpan, kMaxScale})));
  fr.originLat = fr.content.north;
  fr.originLonEast = fr.content.west;
  fr.cosLat = Cos((cb.south + cb.north) / 2);

  OsmTile t;
  t.detail = g.detail;
  t.lat = static_cast<float>((cb.south + cb.north) / 2);
  t.lon = static_cast<float>(-(cb.west + cb.east) / 2);
  t.range = static_cast<float>(g.tileRange);
  t.map.originLat = static_cast<float>(fr.originLat);
  t.map.originLon = static_cast<float>(-fr.originLonEast);
  t.map.scale = static_cast<float>(fr.scale);

  std::vector<Piece> pieces;
  for (uint32_t id : cell.features) ClipFeature(x, x.features[id], fr, pieces);
  JoinPieces(pieces);
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    if (a.feature->cls.detail != b.feature->cls.detail)
      return a.feature->cls.detail < b.feature->cls.detail;
    if (a.feature->cls.priority != b.feature->cls.priority)
      return a.feature->cls.priority < b.feature->cls.priority;
    return a.lengthDeg > b.lengthDeg;
  });

  // Half a pixel at a quarter of the view range, doubled while the tile is too full.
  double tol = 0.5 / (10000 / (g.viewRange / 4)) * fr.scale;
  const double maxTol = 1.5 / (10000 / g.viewRange) * fr.scale;
  std::vector<std::vector<std::pair<int, int>>> simple(pieces.size());
  std::size_t fit = 0;
  for (;;) {
    int records = 1;
    fit = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      Simplify(pieces[i].points, tol, simple[i]);
      const int need = 1 + static_cast<int>(simple[i].size());
      if (records + need > kRecordBudget) break;
      records += need;
      fit = i + 1;
    }
    if (fit == pieces.size() || tol >= maxTol) break;
    tol = std::min(maxTol, tol * 2);
  }
  report.linesDropped += static_cast<int>(pieces.size() - fit);
  for (std::size_t i = 0; i < fit; ++i) {
    t.map.lines.push_back(MapPolyline{pieces[i].feature->cls.type, std::move(simple[i])});
  }

  // Place names that this detail's views show, then street names.
  std::vector<const OsmPlace*> places;
  for (const OsmPlace& p : x.places) {
    const double lon = p.x * kUnit, lat = p.y * kUnit;
    if (p.range * 2 < g.viewRange) continue;
    if (lon < fr.content.west || lon > fr.content.east || lat < fr.content.south ||
        lat > fr.content.north)
      continue;
    places.push_back(&p);
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const OsmPlace* a, const OsmPlace* b) { return a->range > b->range; });
  for (const OsmPlace* p : places) {
    if (t.map.labels.size() >= kLabelBudget) break;
    const std::string text = OsmLabelText(p->name);
    if (text.empty()) continue;
    t.map.labels.push_back(MapLabelData{text, static_cast<float>(p->y * kUnit),
                                        static_cast<float>(-p->x * kUnit), p->range});
  }
  if (g.detail == OsmDetail::kStreet) {
    std::map<std::string, const Piece*> longest;
    for (std::size_t i = 0; i < fit; ++i) {
      const OsmFeature& f = *pieces[i].feature;
      if (f.name < 0 || f.name >= static_cast<int32_t>(x.names.size())) continue;
      const std::string text = OsmLabelText(x.names[static_cast<std::size_t>(f.name)]);
      if (text.empty()) continue;
      const Piece*& best = longest[text];
      if (!best || pieces[i].lengthDeg > best->lengthDeg) best = &pieces[i];
    }
    std::vector<std::pair<const std::string*, const Piece*>> roads;
    for (const auto& [text, piece] : longest) roads.emplace_back(&text, piece);
    std::stable_sort(roads.begin(), roads.end(), [](const auto& a, const auto& b) {
      return a.second->lengthDeg > b.second->lengthDeg;
    });
    for (const auto& [text, piece] : roads) {
      if (t.map.labels.size() >= kLabelBudget) break;
      RoadLabel(*piece, *text, fr, t.map.labels);
    }
  }
  return t;
}

}  // namespace

std::string OsmLabelText(std::string_view s, std::size_t width) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size() && out.size() < width) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      len = 4;
    } else {
      cp = 0xFFFD;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) break;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 2) {
        cp = 0xFFFD;
        len = k;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    char byte = '?';
    if (cp >= 32 && cp < 127) {
      byte = static_cast<char>(cp);
    } else {
      for (int b = 128; b < 256; ++b) {
        if (gfx::kCp437ToUnicode[static_cast<std::size_t>(b)] == cp) {
          byte = static_cast<char>(b);
          break;
        }
      }
    }
    if (byte == ',') byte = ' ';
    if (out.empty() && (byte == '$' || byte == '#' || byte == ' ')) continue;
    out += byte;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<OsmTile> CutOsmTiles(const OsmExtract& x, int room, OsmTileReport& report) {
  report = OsmTileReport{};
  std::vector<OsmTile> tiles;
  if (x.box.Empty() || room <= 0) return tiles;
  std::vector<Grid> grids;
  for (int d = 0; d < kOsmDetails; ++d) grids.push_back(MakeGrid(static_cast<OsmDetail>(d), x.box));

  // Calls visit(detail, cell, lies inside) for every cell whose tile a feature reaches.
  auto eachCell = [&](const OsmFeature& f, auto&& visit) {
    const double fw = f.box.west * kUnit, fe = f.box.east * kUnit;
    const double fs = f.box.south * kUnit, fn = f.box.north * kUnit;
    for (int d = static_cast<int>(f.cls.detail); d < kOsmDetails; ++d) {
      const Grid& g = grids[static_cast<std::size_t>(d)];
      const double ml = g.MarginLat();
      const int i0 = std::max(0, static_cast<int>(std::floor((fs - ml - g.south) / g.rowHeight)));
      const int i1 =
          std::min(g.rows - 1, static_cast<int>(std::floor((fn + ml - g.south) / g.rowHeight)));
      for (int i = i0; i <= i1; ++i) {
        const double w = g.CellWidth(i), mo = g.MarginLon(i), west = g.RowWest(i);
        const int j0 = std::max(0, static_cast<int>(std::floor((fw - mo - west) / w)));
        const int j1 =
            std::min(g.Columns(i) - 1, static_cast<int>(std::floor((fe + mo - west) / w)));
        for (int j = j0; j <= j1; ++j) {
          const Box cb = g.Cell(i, j);
          const bool inside = static_cast<int>(f.cls.detail) == d && fe >= cb.west &&
                              fw <= cb.east && fn >= cb.south && fs <= cb.north;
          visit(d, CellKey{i, j}, inside);
        }
      }
    }
  };

  // First the cells worth a tile: those holding a feature of their own detail.
  std::vector<std::map<CellKey, int>> own(kOsmDetails);
  for (const OsmFeature& f : x.features) {
    eachCell(f, [&](int d, CellKey key, bool inside) {
      if (inside) ++own[static_cast<std::size_t>(d)][key];
    });
  }
  struct Choice {
    int detail;
    CellKey key;
    int own;
  };
  std::vector<Choice> choices;
  for (int d = 0; d < kOsmDetails; ++d) {
    for (const auto& [key, n] : own[static_cast<std::size_t>(d)])
      choices.push_back(Choice{d, key, n});
    report.cells[static_cast<std::size_t>(d)] =
        static_cast<int>(own[static_cast<std::size_t>(d)].size());
  }
  own.clear();
  std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    return a.detail != b.detail ? a.detail < b.detail : a.own > b.own;
  });
  if (choices.size() > static_cast<std::size_t>(room))
    choices.resize(static_cast<std::size_t>(room));
  std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    return a.detail != b.detail ? a.detail < b.detail : a.key < b.key;
  });

  // Then the features of the chosen cells only.
  std::vector<std::map<CellKey, Cell>> cells(kOsmDetails);
  for (const Choice& c : choices) cells[static_cast<std::size_t>(c.detail)][c.key];
  for (uint32_t id = 0; id < x.features.size(); ++id) {
    eachCell(x.features[id], [&](int d, CellKey key, bool) {
      auto& level = cells[static_cast<std::size_t>(d)];
      auto it = level.find(key);
      if (it != level.end()) it->second.features.push_back(id);
    });
  }
  for (const Choice& c : choices) {
    ++report.kept[static_cast<std::size_t>(c.detail)];
    tiles.push_back(BuildTile(x, grids[static_cast<std::size_t>(c.detail)], c.key,
                              cells[static_cast<std::size_t>(c.detail)].at(c.key), report));
  }
  return tiles;
}

}  // namespace kivo
