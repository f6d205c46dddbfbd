// What the live map draws with, as the station answers it: the base layer
// from its own map files, the symbol pictures, the tracks and one station's
// details.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/posix/posix_files.h"
#include "station/web_base_layer.h"
#include "station/web_details.h"
#include "station/web_symbols.h"
#include "station/web_tracks.h"
#include "support/test_station.h"

namespace kivo {
namespace {

using nlohmann::json;

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 4 bytes a pixel
  const uint8_t* At(int x, int y) const {
    return &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  }
};

bool DecodeRgba(const std::string& bytes, Rgba& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

TEST(SymbolPictures, OnlyATableAndAPrintableCodeInLowercaseHexAreNamed) {
  const struct {
    const char* hex;
    const char* symbol;  // empty: refused
  } cases[] = {
      {"2f3e", "/>"}, {"5c6b", "\\k"}, {"4123", "A#"}, {"397e", "9~"}, {"2f21", "/!"}, {"2F3E", ""},
      {"2f3", ""},    {"2f3e0", ""},   {"", ""},       {"7a3e", ""},   {"2e2e", ""},   {"2f20", ""},
      {"2f7f", ""},   {"2fff", ""},    {"zzzz", ""},   {"2f3g", ""},   {"003e", ""},   {"2f00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(SymbolFromHex(c.hex), c.symbol);
  }
}

TEST(SymbolPictures, ASymbolIsTheStationsPictureOnASeeThroughGround) {
  auto st = std::make_unique<State>();
  SymbolPictures pictures;
  const ConsoleQueue::Reply car = pictures.Answer(*st, "2f3e");
  ASSERT_EQ(car.status, 200) << car.body;
  EXPECT_EQ(car.type, "image/png");
  Rgba image;
  ASSERT_TRUE(DecodeRgba(car.body, image));
  EXPECT_EQ(image.width, SymbolPictures::kWidth);
  EXPECT_EQ(image.height, SymbolPictures::kHeight);
  EXPECT_EQ(image.At(0, 0)[3], 0) << "the corner is background";
  int inked = 0, white = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      if (p[3] == 0) continue;
      ++inked;
      if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) ++white;
    }
  EXPECT_GT(inked, 20) << "the car is drawn";
  EXPECT_GT(white, 0) << "in the white of a station freshly heard";

  // Made once: the same bytes again, another symbol another picture.
  EXPECT_EQ(pictures.Answer(*st, "2f3e").body, car.body);
  const ConsoleQueue::Reply wx = pictures.Answer(*st, "2f5f");
  ASSERT_EQ(wx.status, 200);
  EXPECT_NE(wx.body, car.body);
  Rgba weather;
  ASSERT_TRUE(DecodeRgba(wx.body, weather));
  bool blue = false;  // a weather station is drawn in colour 9
  for (int i = 0; i + 3 < int(weather.pixels.size()); i += 4)
    blue = blue || (weather.pixels[i + 3] != 0 && weather.pixels[i] == 0x55 &&
                    weather.pixels[i + 1] == 0x55 && weather.pixels[i + 2] == 0xFF);
  EXPECT_TRUE(blue);

  EXPECT_EQ(pictures.Answer(*st, "5c6c").status, 404) << "an area object has no picture";
  EXPECT_EQ(pictures.Answer(*st, "2f3").status, 400);
  EXPECT_EQ(pictures.Answer(*st, "../x").status, 400);
}

TEST(BaseLayer, AViewIsFourNumbersOnTheGlobeInOrder) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"-72,41,-70,43", true},
      {"-180,-90,180,90", true},
      {"-71.12345,42.1,-71.1,42.2", true},
      {"", false},
      {"1,2,3", false},
      {"1,2,3,4,5", false},
      {"a,b,c,d", false},
      {"10,41,5,43", false},  // west beyond east
      {"-72,43,-70,41", false},
      {"-72,41,-72,43", false},
      {"-200,0,0,1", false},
      {"0,-91,1,0", false},
      {"0,0,181,1", false},
      {"nan,0,1,1", false},
      {"1e999,0,1,1", false},
      {" 1,2,3,4", false},
      {"1,2,3,4 ", false},
      {"1,,3,4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ViewBox box;
    EXPECT_EQ(ReadViewBox(c.text, box), c.ok);
  }
  ViewBox box;
  ASSERT_TRUE(ReadViewBox("-72.5,41.25,-70,43", box));
  EXPECT_DOUBLE_EQ(box.west, -72.5);
  EXPECT_DOUBLE_EQ(box.south, 41.25);
  EXPECT_DOUBLE_EQ(box.east, -70);
  EXPECT_DOUBLE_EQ(box.north, 43);
}

class Base : public ::testing::Test {
 protected:
  Base() { mkdir((home.path() + "/MAPS").c_str(), 0700); }
  void WriteMap(const std::string& name, const std::string& text) {
    std::ofstream(home.path() + "/MAPS/" + name + ".MAP", std::ios::binary) << text;
  }
  void AddEntry(const std::string& name, float lat, float lonWest, float range) {
    MapIndexEntry& e = st->map.mapIndex[std::size_t(++st->map.mapIndexCount)];
    e.name.Set(name);
    e.lat = lat;
    e.lon = lonWest;
    e.range = range;
  }
  json Ask(const std::string& box, int status = 200) {
    const ConsoleQueue::Reply r = layer.Answer(*st, "bbox=" + box);
    EXPECT_EQ(r.status, status) << r.body;
    if (r.status != 200) return json();
    EXPECT_EQ(r.type, "application/geo+json");
    return json::parse(r.body);
  }
  static json Lines(const json& collection) {
    json out = json::array();
    for (const json& f : collection["features"])
      if (f["geometry"]["type"] == "LineString") out.push_back(f);
    return out;
  }

  test::TempDir home;
  PosixFiles files{home.path()};
  std::unique_ptr<State> st = std::make_unique<State>();
  BaseLayer layer{files};
};

// A town: origin 42 N 71 W, 100 units a degree; one road, one river, two labels.
constexpr const char* kTown =
    "42 origin latitude\r\n71 origin longitude\r\n100 scale\r\n0\r\n0\r\n0\r\n0\r\nplain\r\n"
    "0,0\r\n12 road\r\n10,10\r\n20,30\r\n"
    "0,0\r\n3 river\r\n5,5\r\n6,5\r\n0,-1\r\n0 end\r\n"
    "TOWN,41.9,70.9,64\r\n$-9HOME,41.95,70.95,64\r\nFARAWAY,10,10,64\r\n";

TEST_F(Base, TheLinesAndLabelsOfAMapFileInTheirColoursAndPlaces) {
  WriteMap("TOWN", kTown);
  AddEntry("TOWN", 42, 71, 30);
  const json j = Ask("-71.5,41.5,-70.5,42.5");
  EXPECT_EQ(j["type"], "FeatureCollection");
  EXPECT_EQ(j["maps"], json::array({"TOWN"}));
  const json lines = Lines(j);
  ASSERT_EQ(lines.size(), 2u);
  const json& road = lines[0];
  EXPECT_EQ(road["properties"]["type"], 12);
  EXPECT_EQ(road["properties"]["colour"], "#ff5555");
  EXPECT_EQ(road["properties"]["map"], "TOWN");
  const json& at = road["geometry"]["coordinates"];
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0][0].get<double>(), -70.9, 1e-5);  // 10 units east of 71 W
  EXPECT_NEAR(at[0][1].get<double>(), 41.9, 1e-5);   // 10 units south of 42 N
  EXPECT_NEAR(at[1][0].get<double>(), -70.8, 1e-5);
  EXPECT_NEAR(at[1][1].get<double>(), 41.7, 1e-5);
  EXPECT_EQ(lines[1]["properties"]["colour"], "#00aaaa");

  std::map<std::string, json> labels;
  for (const json& f : j["features"])
    if (f["properties"]["kind"] == "label") labels[f["properties"]["text"]] = f;
  ASSERT_EQ(labels.size(), 2u) << "the faraway label is out of the view";
  EXPECT_NEAR(labels["TOWN"]["geometry"]["coordinates"][0].get<double>(), -70.9, 1e-5);
  EXPECT_FALSE(labels["TOWN"]["properties"].contains("symbol"));
  EXPECT_EQ(labels["HOME"]["properties"]["symbol"], "/-") << "its own symbol in front";
  EXPECT_EQ(labels["HOME"]["properties"]["colour"], "#5555ff");

  // The datum correction moves every map as the window draws it.
  st->settings.mapOffsetNorth = 12000;  // a tenth of a degree
  const json moved = Lines(Ask("-71.5,41.5,-70.5,42.5"));
  EXPECT_NEAR(moved[0]["geometry"]["coordinates"][0][1].get<double>(), 42.0, 1e-5);
}

TEST_F(Base, NoMapForTheViewIsAnEmptyCollection) {
  WriteMap("TOWN", kTown);
  AddEntry("TOWN", 42, 71, 30);
  AddEntry("GONE", 42, 71, 30);  // no file
  WriteMap("BROKEN", "42\r\n71\r\n");
  AddEntry("BROKEN", 42, 71, 30);
  EXPECT_EQ(Ask("-71.5,41.5,-70.5,42.5")["maps"], json::array({"TOWN"}));
  for (const char* far : {"10,10,11,11", "-130,20,-60,50"}) {
    SCOPED_TRACE(far);  // elsewhere, and a view the town is a speck in
    const json j = Ask(far);
    EXPECT_TRUE(j["features"].empty());
    EXPECT_TRUE(j["maps"].empty());
  }
  for (const char* bad : {"1,2", "", "1,2,3,x"}) {
    SCOPED_TRACE(bad);
    Ask(bad, 400);
  }
  EXPECT_EQ(layer.Answer(*st, "box=1,2,3,4").status, 400);
}

// A street map an import wrote is one more map of the index: drawn over the
// map of the view though far closer, and said to be imported for its licence.
TEST_F(Base, AnImportedStreetMapDrawsOverTheMapOfTheView) {
  WriteMap("TOWN", kTown);
  AddEntry("TOWN", 42, 71, 30);
  WriteMap("OSM-TOWN1",
           "41.95\r\n70.95\r\n10000\r\n0\r\n0\r\n0\r\n0\r\nplain\r\n"
           "0,0\r\n7 street\r\n10,10\r\n20,10\r\n0,-1\r\n0\r\n");
  AddEntry("OSM-TOWN1", 41.95f, 70.95f, 1);
  const json j = Ask("-71.0,41.92,-70.9,41.98");
  EXPECT_EQ(j["maps"], json::array({"TOWN", "OSM-TOWN1"})) << "the closer map drawn last";
  bool street = false;
  for (const json& f : Lines(j)) {
    const bool imported = f["properties"]["map"] == "OSM-TOWN1";
    EXPECT_EQ(f["properties"]["imported"], imported);
    street = street || imported;
  }
  EXPECT_TRUE(street);
}

// Where no map holds the whole view, the maps near its scale side by side,
// at most eight of them.
TEST_F(Base, AViewHoldsAtMostEightMapsOfTheClosestScale) {
  // Twenty maps about the same place, each of a full 3000 points, none
  // reaching over the whole view; every other one far smaller than it.
  for (int m = 0; m < 20; ++m) {
    std::string text = "42\r\n71\r\n100\r\n0\r\n0\r\n0\r\n0\r\nplain\r\n0,0\r\n7\r\n";
    for (int i = 1; i < 3000; ++i)
      text += std::to_string(i % 90 + 1) + "," + std::to_string(i % 50) + "\r\n";
    const std::string name = "M" + std::to_string(m);
    WriteMap(name, text);
    AddEntry(name, 42 + 0.01f * float(m), 71, m % 2 == 0 ? 16 : 4);
  }
  const json j = Ask("-71.5,41.5,-70.5,42.5");
  EXPECT_EQ(j["maps"].size(), std::size_t(BaseLayer::kMaxMaps));
  std::size_t points = 0;
  for (const json& f : Lines(j)) points += f["geometry"]["coordinates"].size();
  EXPECT_LE(points, std::size_t(BaseLayer::kMaxMaps) * kMapPoints);
  for (const json& name : j["maps"]) {
    const int m = std::stoi(name.get<std::string>().substr(1));
    EXPECT_EQ(m % 2, 0) << name << ": the view reaches 30 miles; a 4-mile map is a speck";
  }

  // A map that holds the whole view is drawn alone, as the window draws it.
  AddEntry("M0", 42, 71, 64);
  EXPECT_EQ(Ask("-71.5,41.5,-70.5,42.5")["maps"], json::array({"M0"}));
}

TEST(WebMapTracks, TheTrackHistoryInMemoryByCallOldestFirst) {
  auto st = std::make_unique<State>();
  Tables& t = st->tables;
  t.trackHistory[1] = Record80("W1BBB     =010000z4215.00N/07130.00W>");
  t.trackHistory[2] = Record80("K1AAA     =010000z4230.00N/07110.00W-");
  t.trackHistory[3] = Record80("W1BBB     =010000z4200.00N/07100.00W>");
  t.trackHistory[4] = Record80("NOPOS     >status only");
  t.trackCount = 4;
  const json j = json::parse(TracksJson(*st));
  ASSERT_EQ(j.size(), 2u);
  ASSERT_EQ(j["W1BBB"].size(), 2u);
  EXPECT_NEAR(j["W1BBB"][0][0].get<double>(), -71.5, 1e-5);
  EXPECT_NEAR(j["W1BBB"][0][1].get<double>(), 42.25, 1e-5);
  EXPECT_NEAR(j["W1BBB"][1][1].get<double>(), 42.0, 1e-5);
  t.trackCount = 100000;  // a damaged count reads only the rows there are
  EXPECT_NO_THROW(json::parse(TracksJson(*st)));
}

TEST(WebMapDetails, TheHeaderStatusAndHistoryOfOneStation) {
  auto st = std::make_unique<State>();
  st->tables.SizeStationTable(10);
  Tables& t = st->tables;
  t.stationRecord[1] = Record80("W1BBB     =010000z4215.00N/07130.00W>090/025Rolling");
  t.stationPath[1].Set("*W1BBB>APRS,WIDE1-1");
  t.stationCount = 1;
  t.statusTable[0] = Record80("W1BBB     010000 >010000z On the road");
  t.statusCount = 0;
  const ConsoleQueue::Reply r = DetailsAnswer(*st, "w1bbb");
  ASSERT_EQ(r.status, 200) << r.body;
  const json j = json::parse(r.body);
  EXPECT_EQ(j["call"], "W1BBB");
  EXPECT_EQ(j["header"], "W1BBB>APRS,WIDE1-1");
  EXPECT_EQ(j["direct"], true);
  EXPECT_NE(j["status"].get<std::string>().find("On the road"), std::string::npos) << j["status"];
  EXPECT_EQ(j["telemetry"], false);
  EXPECT_EQ(DetailsAnswer(*st, "N0NE").status, 404);
  EXPECT_EQ(DetailsAnswer(*st, "").status, 404);
}

}  // namespace
}  // namespace kivo
