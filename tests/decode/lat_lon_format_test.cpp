#include "core/lat_lon_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/station_table.h"

namespace kivo {
namespace {

TEST(LatLonFormat, FormatsPositionText) {
  const struct {
    double lat, lon;
    const char* text;
  } kCases[] = {
      {49.0583, 72.0292, "4903.50N/07201.75W"},
      {-33.5, -151.25, "3330.00S/15115.00E"},
      {0, 190, "0000.00N/17000.00E"},
      {0, -190, "0000.00N/17000.00W"},
      {51.1033, -1.2143, "5106.20N/00112.86E"},
      // Minutes that round up to 60.00 carry into the degrees.
      {48.99999, 71.999999, "4900.00N/07200.00W"},
      {-0.0000001, -0.0000001, "0000.00S/00000.00E"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatLatLon(c.lat, c.lon), c.text);
  }
}

TEST(LatLonFormat, DegreesAndPadding) {
  EXPECT_EQ(FormatDegrees(-0.5), "00030.00");
  EXPECT_EQ(FormatDegrees(179.99999), "18000.00");
  EXPECT_EQ(FormatDegrees(NAN), "00000.00");
  EXPECT_EQ(PadNumber(5, 3), "005");
  EXPECT_EQ(PadNumber(-5, 3), "-05");
  EXPECT_EQ(PadNumber(123456, 4), "3456");
  EXPECT_EQ(PadNumber(2.6, 2), "03");
  EXPECT_EQ(PadNumber(1e300, 3), "000");
}

TEST(LatLonFormat, Base91AndCompressedReadoutAreInverse) {
  EXPECT_EQ(Base91Value("!!!", 1), 0);
  EXPECT_EQ(Base91Value("x\"!!", 2), 91 * 91);
  EXPECT_EQ(Base91Value("ab", 5), -(91 * 91 + 91 + 1));  // beyond the text: blanks
  const struct {
    double lat, lon;
  } kPoints[] = {{49.0583, 72.0292}, {-33.5, -151.25}, {0, 0}, {89.9, 179.9}, {-89.9, -179.9}};
  for (const auto& pt : kPoints) {
    const std::string c = CompressedText(pt.lat, pt.lon);
    SCOPED_TRACE(c);
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c.substr(7), " @$");
    EXPECT_NEAR(static_cast<double>(Base91Value(c, 2)) / 4186 - 90, pt.lat, 0.0003);
    EXPECT_NEAR(static_cast<double>(Base91Value(c, 5)) / 2093 - 180, pt.lon, 0.0005);
  }
}

TEST(LatLonFormat, ReadsBackThroughTheRecord) {
  for (double lat = -89.5; lat < 90; lat += 7.31) {
    for (double lon = -179.5; lon < 180; lon += 11.7) {
      const std::string record = std::string(18, ' ') + FormatLatLon(lat, lon);
      const RecordPosition pos = ReadRecordPosition(record);
      EXPECT_NEAR(pos.lat, lat, 0.5 / 6000 + 1e-9);
      EXPECT_NEAR(pos.lon, lon, 0.5 / 6000 + 1e-9);
      EXPECT_LT(std::fmod(std::fabs(pos.lat) * 60, 60), 60);
    }
  }
}

}  // namespace
}  // namespace kivo
