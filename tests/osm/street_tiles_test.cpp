// Cutting an extract into maps: what each way is drawn as, names in the
// screen's character set, and tiles that stay within the loader's budget
// and that the map index chooses at the right ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "maps/map_index.h"
#include "maps/map_writer.h"
#include "osm/feature_class.h"
#include "osm/tiles.h"

namespace kivo {
namespace {

TEST(StreetTiles, WaysAreDrawnByTheirTags) {
  const struct {
    OsmWayTags tags;
    bool drawn;
    int type;
    OsmDetail detail;
  } kCases[] = {
      {{.highway = "motorway"}, true, 12, OsmDetail::kWide},
      {{.highway = "trunk"}, true, 12, OsmDetail::kWide},
      {{.highway = "primary"}, true, 4, OsmDetail::kMiddle},
      {{.highway = "secondary"}, true, 4, OsmDetail::kMiddle},
      {{.highway = "tertiary"}, true, 7, OsmDetail::kStreet},
      {{.highway = "residential"}, true, 7, OsmDetail::kStreet},
      {{.highway = "unclassified"}, true, 7, OsmDetail::kStreet},
      {{.highway = "footway"}, false, 0, OsmDetail::kStreet},
      {{.highway = "service"}, false, 0, OsmDetail::kStreet},
      {{.railway = "rail"}, true, 8, OsmDetail::kMiddle},
      {{.railway = "abandoned"}, false, 0, OsmDetail::kStreet},
      {{.waterway = "river"}, true, 3, OsmDetail::kMiddle},
      {{.waterway = "stream"}, true, 3, OsmDetail::kStreet},
      {{.natural = "water", .closed = true}, true, 3, OsmDetail::kStreet},
      {{.natural = "water", .closed = false}, false, 0, OsmDetail::kStreet},
      {{.natural = "coastline"}, true, 11, OsmDetail::kWide},
      {{.boundary = "administrative", .adminLevel = "4"}, true, 6, OsmDetail::kWide},
      {{.boundary = "administrative", .adminLevel = "6"}, true, 5, OsmDetail::kMiddle},
      {{.boundary = "administrative", .adminLevel = "8"}, true, 5, OsmDetail::kStreet},
      {{.boundary = "administrative", .adminLevel = "10"}, false, 0, OsmDetail::kStreet},
      {{.boundary = "administrative", .adminLevel = "x"}, false, 0, OsmDetail::kStreet},
      // An untagged way that a county's boundary relation holds.
      {{.memberAdminLevel = 6}, true, 5, OsmDetail::kMiddle},
      // The outer way of a lake mapped as a multipolygon.
      {{.memberWater = true}, true, 3, OsmDetail::kStreet},
      {{.highway = "path"}, false, 0, OsmDetail::kStreet},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.tags.highway) + "/" + std::string(c.tags.railway) + "/" +
                 std::string(c.tags.waterway) + "/" + std::string(c.tags.adminLevel));
    const std::optional<OsmClass> cls = ClassifyWay(c.tags);
    ASSERT_EQ(cls.has_value(), c.drawn);
    if (!cls) continue;
    EXPECT_EQ(cls->type, c.type);
    EXPECT_EQ(cls->detail, c.detail);
    EXPECT_EQ(cls->road, !c.tags.highway.empty());
  }
  EXPECT_EQ(PlaceRange("city"), 64);
  EXPECT_EQ(PlaceRange("town"), 16);
  EXPECT_EQ(PlaceRange("village"), 4);
  EXPECT_EQ(PlaceRange("suburb"), 2);
  EXPECT_EQ(PlaceRange("hamlet"), 0);
}

TEST(StreetTiles, NamesBecomeTheScreensCharacters) {
  const struct {
    const char* utf8;
    std::string label;
  } kCases[] = {
      {"Main Street", "Main Street"},
      {"Avenue of the Americas", "Avenue of th"},
      {"M\xC3\xBCnster", "M\x81nster"},   // u-umlaut is CP437 129
      {"S\xC3\xA3o Paulo", "S?o Paulo"},  // a-tilde is not in CP437
      {"Paris, Texas", "Paris  Texas"},   // a comma would end the field
      {"#1 Road", "1 Road"},              // '#' would read as a symbol
      {"$tation", "tation"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // two CJK letters
      {"Bad\xC3", "Bad"},                  // cut inside a letter
      {"\xFF\xFEx", "??x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(OsmLabelText(c.utf8), c.label);
  }
}

// A grid of streets with main roads every tenth line and a motorway across,
// and a town at the middle; the streets wind a little, as real ones do, so
// they cannot be drawn as straight lines.
OsmExtract DenseGrid(double lat0, double lon0, double sizeDeg, double stepDeg) {
  OsmExtract x;
  auto add = [&](const std::vector<std::pair<double, double>>& pts, OsmClass cls, int name) {
    OsmFeature f;
    f.cls = cls;
    f.first = static_cast<uint32_t>(x.coords.size());
    for (auto [la, lo] : pts) {
      const int32_t xx = static_cast<int32_t>(std::lround(lo * 1e7));
      const int32_t yy = static_cast<int32_t>(std::lround(la * 1e7));
      x.coords.push_back(xx);
      x.coords.push_back(yy);
      f.box.Add(xx, yy);
    }
    f.count = static_cast<uint32_t>(pts.size());
    if (name >= 0) {
      f.name = static_cast<int32_t>(x.names.size());
      x.names.push_back("Street " + std::to_string(name));
    }
    x.box.Add(f.box.west, f.box.south);
    x.box.Add(f.box.east, f.box.north);
    x.features.push_back(f);
    if (cls.road) ++x.roads;
  };
  const OsmClass street{7, OsmDetail::kStreet, true, 5};
  const OsmClass main{4, OsmDetail::kMiddle, true, 1};
  const OsmClass motorway{12, OsmDetail::kWide, true, 0};
  const int n = static_cast<int>(sizeDeg / stepDeg);
  for (int i = 0; i <= n; ++i) {
    const double la = lat0 + i * stepDeg, lo = lon0 + i * stepDeg;
    std::vector<std::pair<double, double>> row, col;
    for (int k = 0; k <= n; ++k) {
      const double wind = k % 2 ? stepDeg * 0.8 : 0;
      row.emplace_back(la + wind, lon0 + k * stepDeg);
      col.emplace_back(lat0 + k * stepDeg, lo + wind);
    }
    add(row, i % 10 == 0 ? main : street, i);
    add(col, i % 10 == 0 ? main : street, -1);
  }
  add({{lat0, lon0}, {lat0 + sizeDeg, lon0 + sizeDeg}}, motorway, -1);
  const int32_t cx = static_cast<int32_t>(std::lround((lon0 + sizeDeg / 2) * 1e7));
  const int32_t cy = static_cast<int32_t>(std::lround((lat0 + sizeDeg / 2) * 1e7));
  x.places.push_back(OsmPlace{"Gridville", cx, cy, 16});
  return x;
}

// Every tile fits the loader's tables and writes, and every view over the
// grid is given a tile of the detail its range asks for.
TEST(StreetTiles, TilesFitTheBudgetAndAreChosenByRange) {
  const double lat0 = 40.0, lon0 = -75.0, size = 0.4;
  const OsmExtract x = DenseGrid(lat0, lon0, size, 0.001);
  OsmTileReport report;
  const std::vector<OsmTile> tiles = CutOsmTiles(x, kMapIndexSize - 1, report);
  ASSERT_FALSE(tiles.empty());
  EXPECT_GT(report.linesDropped, 0) << "a grid this dense cannot be drawn whole";
  std::array<MapIndexEntry, kMapIndexSize> entries{};
  int count = 0;
  for (const OsmTile& t : tiles) {
    EXPECT_LE(MapRecordCount(t.map), kMapPoints);
    EXPECT_LE(t.map.labels.size(), static_cast<std::size_t>(kMapLabels));
    std::string bytes, why;
    EXPECT_TRUE(WriteMapFile(t.map, MapEncoding::kPlain, bytes, why)) << why;
    MapIndexEntry& e = entries[static_cast<std::size_t>(++count)];
    e.name.Set("T" + std::to_string(count));
    e.lat = t.lat;
    e.lon = t.lon;
    e.range = t.range;
  }
  const struct {
    float range;
    OsmDetail detail;
  } kViews[] = {{4, OsmDetail::kStreet}, {2, OsmDetail::kStreet},  {0.5f, OsmDetail::kStreet},
                {8, OsmDetail::kMiddle}, {16, OsmDetail::kMiddle}, {32, OsmDetail::kWide},
                {64, OsmDetail::kWide}};
  for (const auto& v : kViews) {
    for (double f = 0.05; f < 1; f += 0.1) {
      for (double g = 0.05; g < 1; g += 0.1) {
        const float lat = static_cast<float>(lat0 + f * size);
        const float lonW = static_cast<float>(-(lon0 + g * size));
        SCOPED_TRACE(std::to_string(v.range) + " miles at " + std::to_string(lat) + " " +
                     std::to_string(lonW));
        int previous = 1;
        const float cosLat = static_cast<float>(std::cos(lat / 57.296f));
        const int chosen = ChooseMap(entries, count, lat, lonW, v.range, cosLat, previous);
        const MapIndexEntry& e = entries[static_cast<std::size_t>(chosen)];
        ASSERT_TRUE(std::fabs(lonW - e.lon) * 45 * cosLat + v.range < e.range &&
                    std::fabs(lat - e.lat) * 60 + v.range < e.range)
            << "no tile holds the view";
        EXPECT_EQ(tiles[static_cast<std::size_t>(chosen - 1)].detail, v.detail);
      }
    }
  }
}

// Far north, and from one side of the date line to the other, the tiles
// are still whole map files.
TEST(StreetTiles, ExtractsAtTheEdgesOfTheWorldStillWrite) {
  const struct {
    double lat0, lon0, size;
  } kCases[] = {{84.5, 20.0, 0.3}, {-89.0, 0.0, 0.5}, {60.0, -179.9, 0.05}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.lat0) + " " + std::to_string(c.lon0));
    OsmExtract x = DenseGrid(c.lat0, c.lon0, c.size, c.size / 20);
    // A road across the whole width of the map.
    OsmFeature wide = x.features.back();
    wide.first = static_cast<uint32_t>(x.coords.size());
    wide.count = 2;
    wide.box = OsmBox{};
    for (int32_t lon : {-1799999999, 1799999999}) {
      x.coords.push_back(lon);
      x.coords.push_back(static_cast<int32_t>(std::lround(c.lat0 * 1e7)));
      wide.box.Add(lon, x.coords.back());
    }
    x.box.Add(wide.box.west, wide.box.south);
    x.box.Add(wide.box.east, wide.box.north);
    x.features.push_back(wide);
    OsmTileReport report;
    const std::vector<OsmTile> tiles = CutOsmTiles(x, kMapIndexSize - 1, report);
    EXPECT_FALSE(tiles.empty());
    for (const OsmTile& t : tiles) {
      std::string bytes, why;
      EXPECT_TRUE(WriteMapFile(t.map, MapEncoding::kPlain, bytes, why)) << why;
      EXPECT_LE(MapRecordCount(t.map), kMapPoints);
    }
  }
}

// With little room in the index the wide maps come first, then the street
// tiles that hold the most streets.
TEST(StreetTiles, LittleRoomKeepsTheWideMapsFirst) {
  const OsmExtract x = DenseGrid(40.0, -75.0, 0.4, 0.004);
  OsmTileReport all;
  const std::size_t total = CutOsmTiles(x, kMapIndexSize - 1, all).size();
  ASSERT_GT(total, 4u);
  OsmTileReport report;
  const std::vector<OsmTile> tiles = CutOsmTiles(x, 3, report);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0].detail, OsmDetail::kWide);
  EXPECT_EQ(report.kept[0], report.cells[0]);
  EXPECT_LT(report.kept[2], report.cells[2]);
  EXPECT_TRUE(CutOsmTiles(x, 0, report).empty());
}

}  // namespace
}  // namespace kivo
