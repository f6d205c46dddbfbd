// The map's views and plots through the whole program: the End key's home
// view, the grid-square and compressed-position plots, the weather labels,
// and a start that cannot run without its maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "platform/errors.h"
#include "support/golden.h"

namespace kivo {
namespace {

gfx::IndexedImage Picture(const test::HeadlessHome& home, const std::string& name) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
  return image;
}

int Pixel(const gfx::IndexedImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return -1;
  return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

// How many pixels of a colour a rectangle holds.
int Count(const gfx::IndexedImage& image, int x0, int y0, int x1, int y1, int colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += Pixel(image, x, y) == colour;
  }
  return n;
}

// Rows y0..y1 of a picture, whole width.
gfx::IndexedImage Band(const gfx::IndexedImage& image, int y0, int y1) {
  gfx::IndexedImage out;
  out.width = image.width;
  out.height = y1 - y0 + 1;
  out.palette = image.palette;
  const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(y0 * image.width);
  out.pixels.assign(from, from + static_cast<std::ptrdiff_t>(out.height * image.width));
  return out;
}

double Number(const test::StateDump& dump, const std::string& name) {
  auto it = dump.values.find(name);
  return it == dump.values.end() ? -1 : std::stod(it->second);
}

// Zooming out and panning moves the view; End brings back the one the
// station started on, or the one it had when the configuration was saved.
TEST(MapViews, EndReturnsToTheHomeView) {
  const std::string moved = "{Wait 2}{PgDn}{Wait 1}{Left}{Left}{Left}{Home}{Wait 1}";
  const struct {
    std::string keys;
    bool atStart;
    float range;
  } kCases[] = {
      {moved, false, 32},
      {moved + "{End}{Wait 1}", true, 64},
      {moved + "{Alt-S}S{Enter}{Wait 1}{PgUp}{Wait 1}{End}{Wait 1}", false, 32},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::HeadlessHome home;
    home.WriteConfig(test::BostonStation(false, "Home view"));
    ASSERT_EQ(
        home.Run({"--run-seconds", "12", "--keys", c.keys, "--dump-state", home.File("dump.txt")}),
        0);
    const test::StateDump dump(home.Read("dump.txt"));
    const bool atStart = std::abs(Number(dump, "CenterLat") - 42.35) < 1e-4 &&
                         std::abs(Number(dump, "CenterLon") - 71.06) < 1e-4;
    EXPECT_EQ(atStart, c.atStart) << Number(dump, "CenterLat") << " " << Number(dump, "CenterLon");
    EXPECT_EQ(Number(dump, "MapRange"), c.range);
  }
}

// PLOTS G lays the grid squares over the map (colour 1, every degree of
// latitude and every other degree of longitude at range 64) and frames the
// cursor's locator; PLOTS F frames the compressed position in the same place.
TEST(MapViews, PlotsGridSquaresAndTheCompressedPosition) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Plots"));
  ASSERT_EQ(home.Run({"--run-seconds", "8", "--keys", "{Wait 2}MPG{Wait 1}", "--screenshot-at",
                      "1:" + home.File("before.png"), "--screenshot", home.File("grid.png")}),
            0);
  const gfx::IndexedImage before = Picture(home, "before.png");
  const gfx::IndexedImage grid = Picture(home, "grid.png");
  // Latitude 42 lies 0.35 degree south of the centre: 175 + 0.35 x 156.25.
  const int y42 = 175 + 55;
  EXPECT_GT(Count(grid, 100, y42 - 1, 540, y42 + 1, 1), 400);
  EXPECT_LT(Count(before, 100, y42 - 1, 540, y42 + 1, 1), 100);
  // Longitude 72 (an even degree) is 0.94 degree west: x = 320 - 0.94 x 156.25 x aspect.
  EXPECT_GT(Count(grid, 0, 100, 200, 100, 1), 0);
  // The readout of row 4 framed in colour 10 (the frame spares the letters'
  // ink), "GS" and the locator in it.
  EXPECT_GT(Count(grid, 0, 20, 83, 60, 10), 140);
  EXPECT_EQ(Count(before, 0, 20, 83, 60, 10), 0);

  ASSERT_EQ(home.Run({"--run-seconds", "8", "--keys", "{Wait 2}MPF{Wait 1}", "--screenshot",
                      home.File("format.png")}),
            0);
  const gfx::IndexedImage format = Picture(home, "format.png");
  EXPECT_GT(Count(format, 0, 20, 83, 60, 11), 160);
}

// A weather station heard on the TNC is labelled with its call, or with its
// winds, temperature or barometer as the WX display choice says; "JustWX"
// keeps the other stations off the map.
TEST(MapViews, WeatherLabelModes) {
  const struct {
    const char* key;
    const char* golden;
  } kCases[] = {
      {"C", "integration/wx-label-calls"},  {"W", "integration/wx-label-winds"},
      {"T", "integration/wx-label-temps"},  {"B", "integration/wx-label-baro"},
      {"J", "integration/wx-just-weather"},  // weather stations only: the own house goes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    test::HeadlessHome home;
    home.UseClassicLabels();
    home.Write("SYSTEM/KIVOKEPS.ORB", "");
    home.WriteLines("LOGS/CAPTURE.TXT",
                    {"KB1WX>APRS:@010000z4230.00N/07120.00W_090/005g010t045r001p002b10150"});
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
    home.WriteConfig(test::BostonStation(true, "Weather"));
    ASSERT_EQ(
        home.Run({"--run-seconds", "40", "--keys", std::string("{Wait 30}WD") + c.key + "{Wait 2}",
                  "--screenshot", home.File("map.png")}),
        0);
    // Rows 10 to 13, where the station (42.5 N, 71.33 W) and its label stand.
    EXPECT_TRUE(test::MatchesGolden(Band(Picture(home, "map.png"), 126, 181), c.golden));
  }
}

// The DF plot redraws the map without its lines and shows the DF reports of
// the chosen kind only, each as a disk in the colour of its signal strength
// (2 gives 9, 0 gives 8).
TEST(MapViews, DfPlotShowsTheChosenReports) {
  const struct {
    const char* key;
    bool heard, notHeard;
  } kCases[] = {{"H", true, false}, {"N", false, true}, {"O", true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    test::HeadlessHome home;
    home.Write("SYSTEM/KIVOKEPS.ORB", "");
    home.WriteLines("LOGS/CAPTURE.TXT", {"FOX1>APRS:!4215.00N/07115.60W\\DFS2130/heard",
                                         "FOX2>APRS:!4227.00N/07051.60W\\DFS0230/not heard"});
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
    home.WriteConfig(test::BostonStation(true, "DF"));
    ASSERT_EQ(
        home.Run({"--run-seconds", "50", "--keys", std::string("{Wait 40}MPD") + c.key + "{Wait 2}",
                  "--screenshot", home.File("df.png")}),
        0);
    const gfx::IndexedImage df = Picture(home, "df.png");
    // FOX1 lies 0.1 degree south-west of the centre, FOX2 as far north-east.
    EXPECT_EQ(Count(df, 280, 183, 296, 199, 9) > 150, c.heard);
    EXPECT_EQ(Count(df, 344, 151, 360, 167, 8) > 150, c.notHeard);
  }
}

// With no map list and no view of its own the station cannot start; nor when
// its list names no map that can be found. Either way it says why and ends.
TEST(MapViews, NoMapsEndsWithAMessage) {
  const struct {
    const char* list;  // the map list extension; the home has no such list unless maps is set
    const char* maps;  // MAPLIST.<list> text, or nullptr
    const char* why;
  } kCases[] = {
      {"XYZ", nullptr, "Can't run without MAPLIST.XYZ file!"},
      {"TST", "42.35 lat\r\n71.06 lon\r\n64 range\r\n0\r\n* BEGIN *\r\nNOMAP,42.35,71.06,100\r\n",
       "Can't find MAPS!  Did you use PKUNZIP -d when you installed KIVO???"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.list);
    test::HeadlessHome home;
    if (c.maps != nullptr) home.Write(std::string("MAPLISTS/MAPLIST.") + c.list, c.maps);
    ConfigImage image = test::BostonStation(false, "No maps");
    image.settings.centerLat = 0;
    image.settings.centerLon = 0;
    image.settings.mapListExt = c.list;
    home.WriteConfig(image);
    testing::internal::CaptureStderr();
    const int status = home.Run({"--run-seconds", "30", "--screenshot", home.File("end.png"),
                                 "--dump-state", home.File("dump.txt")});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, err::kFileNotFound);
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    // It ended at once: the simulated clock did not run on to the end.
    const test::StateDump dump(home.Read("dump.txt"));
    EXPECT_EQ(dump.values.count("CenterLat"), 1u);
    const gfx::IndexedImage end = Picture(home, "end.png");
    EXPECT_GT(Count(end, 0, 0, 639, end.height - 1, 15) + Count(end, 0, 0, 639, end.height - 1, 12),
              100);
  }
}

}  // namespace
}  // namespace kivo
