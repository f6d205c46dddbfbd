// Street maps from an OpenStreetMap extract through the whole program: the
// import writes maps and a map list into the home, and the station started
// over the extract draws streets at 4 miles, main roads only at 16, the
// town's name and the licence line; a new import replaces the old one, and
// an extract that is damaged or holds no roads changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

// A few streets round a town, a main road, a river, and a county line and
// a lake mapped as relations of untagged ways, written as OSM XML.
struct SmallExtract {
  std::string streetTag = "residential";
  std::string townName = "Kivoton";
  double lat = 34.0, lon = -84.0;
  bool roads = true;

  std::string Xml() const {
    std::string nodes, ways, relations;
    int nid = 0, wid = 0;
    auto node = [&](double la, double lo, const std::string& tags = "") {
      char buf[160];
      std::snprintf(buf, sizeof buf, " <node id=\"%d\" version=\"1\" lat=\"%.7f\" lon=\"%.7f\"",
                    ++nid, la, lo);
      nodes += buf;
      nodes += tags.empty() ? "/>\n" : ">\n" + tags + " </node>\n";
      return nid;
    };
    auto way = [&](const std::vector<std::pair<double, double>>& pts,
                   const std::map<std::string, std::string>& tags) {
      std::string w = " <way id=\"" + std::to_string(++wid) + "\" version=\"1\">\n";
      for (auto [la, lo] : pts) w += "  <nd ref=\"" + std::to_string(node(la, lo)) + "\"/>\n";
      for (const auto& [k, v] : tags) w += "  <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
      ways += w + " </way>\n";
    };
    node(lat + 0.01, lon + 0.002,
         "  <tag k=\"place\" v=\"town\"/>\n  <tag k=\"name\" v=\"" + townName + "\"/>\n");
    if (roads) {
      for (int k = -3; k <= 3; ++k) {
        way({{lat + k * 0.006, lon - 0.03}, {lat + k * 0.006, lon + 0.03}},
            {{"highway", streetTag}, {"name", std::to_string(k + 4) + " St"}});
        way({{lat - 0.03, lon + k * 0.008}, {lat + 0.03, lon + k * 0.008}},
            {{"highway", streetTag}});
      }
      way({{lat - 0.06, lon - 0.07}, {lat + 0.06, lon + 0.07}},
          {{"highway", "primary"}, {"name", "Main Road"}});
    }
    way({{lat - 0.07, lon + 0.02}, {lat - 0.01, lon + 0.035}, {lat + 0.07, lon + 0.03}},
        {{"waterway", "river"}, {"name", "Kivo River"}});
    auto relation = [&](int member, const std::map<std::string, std::string>& tags) {
      std::string r = " <relation id=\"" + std::to_string(member) + "\" version=\"1\">\n";
      r += "  <member type=\"way\" ref=\"" + std::to_string(member) + "\" role=\"outer\"/>\n";
      for (const auto& [k, v] : tags) r += "  <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
      relations += r + " </relation>\n";
    };
    way({{lat + 0.045, lon - 0.09}, {lat + 0.05, lon}, {lat + 0.045, lon + 0.09}}, {});
    relation(wid, {{"type", "boundary"}, {"boundary", "administrative"}, {"admin_level", "6"}});
    // A lake's outline closes on its first node.
    const int first = nid + 1;
    way({{lat - 0.02, lon - 0.05}, {lat - 0.02, lon - 0.035}, {lat - 0.01, lon - 0.035}}, {});
    ways.insert(ways.rfind(" </way>"), "  <nd ref=\"" + std::to_string(first) + "\"/>\n");
    relation(wid, {{"type", "multipolygon"}, {"natural", "water"}});
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" "
           "generator=\"test\">\n" +
           nodes + ways + relations + "</osm>\n";
  }

  // The XML, and the same converted to PBF by libosmium's own writer.
  std::string WritePbf(const test::HeadlessHome& home, const std::string& base) const {
    const std::string xml = home.File(base + ".osm");
    const std::string pbf = home.File(base + ".osm.pbf");
    std::ofstream(xml, std::ios::binary) << Xml();
    osmium::io::Reader reader(xml);
    osmium::io::Writer writer(pbf, osmium::io::overwrite::allow);
    while (osmium::memory::Buffer b = reader.read()) writer(std::move(b));
    writer.close();
    reader.close();
    return pbf;
  }
};

int Import(const test::HeadlessHome& home, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"kivo", "--home", home.path(), "--import-osm"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  Options o;
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
}

// Every file of the home with its bytes.
std::map<std::string, std::string> Snapshot(const test::HeadlessHome& home) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(home.path())) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), home.path()).string();
    if (rel.rfind("MAPS", 0) == 0 || rel.rfind("MAPLISTS", 0) == 0) files[rel] = home.Read(rel);
  }
  return files;
}

std::vector<std::string> ImportedMaps(const test::HeadlessHome& home) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(home.File("MAPS"))) {
    const std::string n = e.path().filename().string();
    if (n.rfind("OSM-", 0) == 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

gfx::IndexedImage Picture(const test::HeadlessHome& home, const std::string& name) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
  return image;
}

int Count(const gfx::IndexedImage& image, int colour) {
  int n = 0;
  for (uint8_t p : image.pixels) n += p == colour;
  return n;
}

ConfigImage Centred(float lat, float lonWest, float range) {
  ConfigImage image = test::BostonStation(false, "Streets");
  image.settings.centerLat = lat;
  image.settings.centerLon = lonWest;
  image.settings.mapRange = range;
  image.ownRecord = "K1KIV     =010000z3400.00N/08400.00W-Streets";
  return image;
}

TEST(StreetMaps, ImportedStreetsShowAtFourMilesOnly) {
  test::HeadlessHome home;
  const std::string pbf = SmallExtract{}.WritePbf(home, "town");
  ASSERT_EQ(Import(home, {pbf}), 0);
  ASSERT_TRUE(fs::exists(home.File("MAPLISTS/TOWN.OSM")));
  const struct {
    float range;
    const char* golden;
    bool streets;
  } kCases[] = {{4, "integration/osm-streets-4", true},
                {16, "integration/osm-streets-16", false},
                {1, "integration/osm-street-names-1", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.golden);
    home.WriteConfig(Centred(34.0f, 84.0f, c.range));
    ASSERT_EQ(home.Run({"--run-seconds", "4", "--screenshot", home.File("map.png")}), 0);
    const gfx::IndexedImage image = Picture(home, "map.png");
    EXPECT_TRUE(test::MatchesGolden(image, c.golden));
    // Streets are light grey (7), main roads red (4).
    EXPECT_EQ(Count(image, 7) > 1000, c.streets);
    EXPECT_GT(Count(image, 4), 50);
  }
}

// The same NAME imported again replaces its own maps and list; the shipped
// maps and another import stay as they were.
TEST(StreetMaps, ASecondImportReplacesTheFirst) {
  test::HeadlessHome home;
  const std::map<std::string, std::string> shipped = Snapshot(home);
  SmallExtract first;
  ASSERT_EQ(Import(home, {first.WritePbf(home, "first"), "TOWN"}), 0);
  SmallExtract other;
  other.lat = 35.0;
  other.townName = "Otherville";
  ASSERT_EQ(Import(home, {other.WritePbf(home, "other"), "OTHER"}), 0);
  const std::string otherList = home.Read("MAPLISTS/OTHER.OSM");
  const std::vector<std::string> before = ImportedMaps(home);

  SmallExtract second;
  second.townName = "Newtown";
  second.streetTag = "tertiary";
  ASSERT_EQ(Import(home, {second.WritePbf(home, "second"), "TOWN"}), 0);

  const std::string list = home.Read("MAPLISTS/TOWN.OSM");
  std::vector<std::string> listed;
  for (const std::string& line : test::SplitLines(list)) {
    if (line.rfind("OSM-", 0) == 0) listed.push_back(line.substr(0, line.find(',')) + ".MAP");
  }
  ASSERT_FALSE(listed.empty());
  std::vector<std::string> town;
  for (const std::string& n : ImportedMaps(home)) {
    if (n.rfind("OSM-TOWN-", 0) == 0) town.push_back(n);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(town, listed) << "only the maps the new list names are left";
  for (const std::string& n : before) {
    if (n.rfind("OSM-TOWN-", 0) == 0) {
      EXPECT_FALSE(fs::exists(home.File("MAPS/" + n))) << n;
    }
  }
  std::string labels;
  for (const std::string& n : town) labels += home.Read("MAPS/" + n);
  EXPECT_NE(labels.find("Newtown,"), std::string::npos);
  EXPECT_EQ(labels.find("Kivoton,"), std::string::npos);
  EXPECT_EQ(home.Read("MAPLISTS/OTHER.OSM"), otherList);
  const std::map<std::string, std::string> now = Snapshot(home);
  for (const auto& [name, bytes] : shipped) {
    auto it = now.find(name);
    ASSERT_NE(it, now.end()) << name;
    EXPECT_EQ(it->second, bytes) << name;
  }
}

// A damaged or cut-off extract, or one without roads, is refused before
// anything is written: the earlier import and the rest of the home stay.
TEST(StreetMaps, AnExtractThatCannotBeUsedChangesNothing) {
  test::HeadlessHome home;
  ASSERT_EQ(Import(home, {SmallExtract{}.WritePbf(home, "good"), "TOWN"}), 0);
  const std::string good = home.Read("good.osm.pbf");
  SmallExtract noRoads;
  noRoads.roads = false;
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"truncated", good.substr(0, good.size() * 2 / 3)},
      {"damaged", good.substr(0, 40) + std::string(200, '\x5a') + good.substr(240)},
      {"no roads", home.Read(fs::path(noRoads.WritePbf(home, "empty")).filename().string())},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::ofstream(home.File("bad.osm.pbf"), std::ios::binary | std::ios::trunc) << c.bytes;
    const std::map<std::string, std::string> before = Snapshot(home);
    EXPECT_NE(Import(home, {home.File("bad.osm.pbf"), "TOWN"}), 0);
    EXPECT_EQ(Snapshot(home), before);
  }
}

}  // namespace
}  // namespace kivo
