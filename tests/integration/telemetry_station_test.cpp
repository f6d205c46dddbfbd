// A digipeater's telemetry and a weather station heard by the whole
// station: the named, scaled values on the telemetry page and in the state
// dump, the curves of six hours of weather, and the history kept by /B.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

// One line every ten seconds.
const std::vector<std::string> kDigi = {
    "W1DIG>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Hilltop digipeater",
    "W1DIG>APRS,WIDE2-1::W1DIG    :PARM.Battery,Temp,Solar,,,Door,Fan",
    "W1DIG>APRS,WIDE2-1::W1DIG    :UNIT.V,C,W,,,open,on",
    "W1DIG>APRS,WIDE2-1:T#006,128,055,012,000,000,10000000",
    "W1DIG>APRS,WIDE2-1::W1DIG    :EQNS.0,0.1,0,0,0.5,-40,0,2,0",
    "W1DIG>APRS,WIDE2-1::W1DIG    :BITS.10111111,Hilltop power",
    "W1DIG>APRS,WIDE2-1:T#007,132,122,045,000,000,10100000",
};

ConfigImage Station(bool tnc) {
  return test::BostonStation(tnc, "Telemetry station");
}

void Capture(const test::HeadlessHome& home, const std::vector<std::string>& lines,
             const std::string& linesPerSecond) {
  home.Write("SYSTEM/KIVOKEPS.ORB", "");
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS",
             "COM1: REPLAY LOGS\\CAPTURE.TXT " + linesPerSecond + "\nCOM2: NET\n");
}

gfx::IndexedImage Picture(const test::HeadlessHome& home, const std::string& name) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
  return image;
}

// Runs the station for some seconds with keys, then its screen and its dump.
test::StateDump RunStation(const test::HeadlessHome& home, const std::string& seconds,
                           const std::string& keys, const std::string& screenshot) {
  EXPECT_EQ(home.Run({"--run-seconds", seconds, "--keys", keys, "--screenshot",
                      home.File(screenshot), "--dump-state", home.File("dump.txt")}),
            0);
  return test::StateDump(home.Read("dump.txt"));
}

std::string TelemetryRow(const test::StateDump& d, const std::string& call) {
  for (const std::string& row : d.Rows("Telemetry")) {
    if (row.rfind(call, 0) == 0) return row;
  }
  return {};
}

TEST(TelemetryStation, ADigipeatersReportsReadAsNamedScaledValues) {
  test::HeadlessHome home;
  Capture(home, kDigi, "0.1");
  home.WriteConfig(Station(true));
  // P, the list cursor onto W1DIG's row (the first after the own), Y.
  const test::StateDump d =
      RunStation(home, "100", "{Wait 1}{Wait 85}P{Down}{Down}{Down}Y", "page.png");
  EXPECT_EQ(d.values.at("CurrentPage"), "TLM");
  const std::string row = TelemetryRow(d, "W1DIG");
  EXPECT_NE(row.find("Hilltop power: Battery 13.2 V, Temp 21 C, Solar 90 W"), std::string::npos)
      << row;
  EXPECT_NE(row.find("#007"), std::string::npos) << row;
  // The definitions are filed, not shown as traffic between stations.
  for (const std::string& mail : d.Rows("MailRing"))
    EXPECT_EQ(mail.find("PARM."), std::string::npos);
  EXPECT_TRUE(test::MatchesGolden(Picture(home, "page.png"), "integration/telemetry-page"));
}

// Quit with eXit keeps the history in BAKS\BACKUP.BK; /B brings it back
// with nothing heard.
TEST(TelemetryStation, TheBackupRestoresTheHistory) {
  test::HeadlessHome home;
  Capture(home, kDigi, "0.1");
  home.WriteConfig(Station(true));
  ASSERT_EQ(home.Run({"--run-seconds", "120", "--keys", "{Wait 1}{Wait 90}QX", "--dump-state",
                      home.File("heard.txt")}),
            0);
  const test::StateDump heard(home.Read("heard.txt"));
  ASSERT_FALSE(TelemetryRow(heard, "W1DIG").empty());

  home.WriteConfig(Station(false));
  ASSERT_EQ(home.Run({"/B", "--run-seconds", "5", "--dump-state", home.File("restored.txt")}), 0);
  const test::StateDump restored(home.Read("restored.txt"));
  EXPECT_EQ(restored.Rows("Telemetry"), heard.Rows("Telemetry"));
  EXPECT_EQ(restored.Rows("TelemetryHistory"), heard.Rows("TelemetryHistory"));
  EXPECT_EQ(restored.Rows("TelemetryHistory"),
            std::vector<std::string>{"W1DIG     telemetry 2 weather 0"});
}

// Six hours of a weather station every ten minutes: the temperature climbs
// and falls, the wind rises, the pressure drops.
std::vector<std::string> SixHoursOfWeather() {
  std::vector<std::string> out = {"W1WX>APRS:!4220.00N/07105.00W_ Weather station"};
  for (int i = 0; i <= 36; ++i) {
    const int temp = 40 + static_cast<int>(std::lround(15 * std::sin(i * 3.14159 / 36)));
    const int wind = 2 + i / 3;
    const int gust = wind + 4 + (i % 4);
    const int pressure = 10180 - i * 6;
    const int rain = i < 20 ? 0 : (i - 20) * 3;
    const int humidity = 60 + i;
    char line[160];
    std::snprintf(line, sizeof line,
                  "W1WX>APRS:!4220.00N/07105.00W_%03d/%03dg%03dt%03dr%03dp%03dP%03dh%02db%05d",
                  180 + i, wind, gust, temp, rain, rain, rain, humidity % 100, pressure);
    out.push_back(line);
  }
  return out;
}

TEST(TelemetryStation, SixHoursOfWeatherGiveCurves) {
  test::HeadlessHome home;
  Capture(home, SixHoursOfWeather(), "0.0016666666667");  // one line every ten minutes
  home.WriteConfig(Station(true));
  const test::StateDump d =
      RunStation(home, "23000", "{Wait 1}{Wait 22900}P{Down}{Down}{Down}YYWY6", "weather.png");
  EXPECT_EQ(d.values.at("CurrentPage"), "WXG");
  std::vector<std::string> history = d.Rows("TelemetryHistory");
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0], "W1WX      telemetry 0 weather 37");
  const gfx::IndexedImage image = Picture(home, "weather.png");
  EXPECT_TRUE(test::MatchesGolden(image, "integration/weather-graph"));
  // The curves follow the values: the temperature (light red, the first
  // chart) peaks mid-way, the pressure (yellow, the third) falls all along.
  const auto topmost = [&image](int x, int colour, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int dx = 0; dx < 8; ++dx) {
        const std::size_t i = static_cast<std::size_t>(y * image.width + x + dx);
        if (i < image.pixels.size() && image.pixels[i] == colour) return y;
      }
    }
    return -1;
  };
  // 43 rows of 8 pixels: the five charts take rows 5-38, six rows each.
  const int cell = 8;
  const int tempTop = 4 * cell, tempBottom = 10 * cell;
  const int left = topmost(120, 12, tempTop, tempBottom);
  const int middle = topmost(360, 12, tempTop, tempBottom);
  const int right = topmost(600, 12, tempTop, tempBottom);
  ASSERT_GE(left, 0);
  ASSERT_GE(middle, 0);
  ASSERT_GE(right, 0);
  EXPECT_LT(middle, left);
  EXPECT_LT(middle, right);
  const int pressTop = 16 * cell, pressBottom = 22 * cell;
  const int p1 = topmost(120, 14, pressTop, pressBottom);
  const int p2 = topmost(360, 14, pressTop, pressBottom);
  const int p3 = topmost(600, 14, pressTop, pressBottom);
  ASSERT_GE(p1, 0);
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, p3);
}

}  // namespace
}  // namespace kivo
