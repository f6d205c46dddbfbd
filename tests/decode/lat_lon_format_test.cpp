/*
 * Checks how positions become text and come back: degrees to "ddmm.hhN/dddmm.hhW", padded numbers,
 * and the base-91 compressed form. Longitude is positive to the west throughout, so 72.0292 is W
 * and -151.25 is E. Fixed examples pin the edge cases, a printf-based reference checks the number
 * padding over many values, and the last two tests turn text back into numbers, the final one
 * through ReadRecordPosition.
 */
#include "core/lat_lon_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "text/text.h"

#include "core/station_table.h"

namespace kivo {
namespace {

// The hemisphere letter comes from the sign before rounding, so -0.0000001 still reads S and E
// although its digits are all zero. Longitudes past 180 wrap to the other side: 190 west is 170
// east.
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

// FormatDegrees drops the sign, and 179.99999, whose minutes round to 60.00, becomes 180 degrees.
// In PadNumber the minus takes the place of the first digit instead of widening the field, and a
// number too long for it keeps its last digits: 123456 in 4 gives 3456.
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

// The padded number as printf's "%.0f" of the rounded magnitude gave it.
std::string PadNumberByPrintf(double x, int n) {
  // nearbyint rounds halves to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
  // Infinity and NaN count as 0.
  double whole = std::isfinite(x) ? std::nearbyint(std::fabs(x)) : 0.0;
  if (whole > 1e15) whole = 1e15;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  std::string out(text::Right("00000" + std::string(digits), n));
  // The test uses x and not the rounded value: -7.6 in width 4 goes from "0008" to "-008", and a
  // tiny negative number keeps its minus over zeros. For -0.0 and either NaN the comparison is
  // false, so no minus appears.
  if (x < 0 && !out.empty()) out[0] = '-';
  return out;
}

TEST(LatLonFormat, PaddedNumbersReadAsPrintfWroteThem) {
  const double inf = std::numeric_limits<double>::infinity();
  // Halves on both sides of even numbers, the edge of 32 bits, and the cap at 1e15. Adding 0.5 to
  // 0.49999999999999994 gives 1.0 in floating point, so rounding by add-and-truncate would fail
  // here.
  const double kValues[] = {0,
                            -0.0,
                            0.4,
                            0.5,
                            0.5000001,
                            1.5,
                            2.5,
                            -2.5,
                            -3.5,
                            0.49999999999999994,
                            9.5,
                            99.5,
                            5999.5,
                            6000,
                            -7.6,
                            123456.5,
                            4294967295.5,
                            4294967296.5,
                            9007199254740993.0,
                            1e15 - 0.5,
                            1e15,
                            1e15 + 1,
                            2e15,
                            1e300,
                            -1e300,
                            inf,
                            -inf,
                            std::nan(""),
                            -std::nan(""),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min()};
  // The longest reference string is five zeros plus the 16 digits of 1e15, which makes 21; widths
  // 20, 21 and 22 lie around that length.
  const int kWidths[] = {-1, 0, 1, 2, 3, 4, 5, 8, 16, 20, 21, 22, 40};
  for (double v : kValues) {
    for (int n : kWidths) {
      SCOPED_TRACE(::testing::Message() << v << " in " << n);
      EXPECT_EQ(PadNumber(v, n), PadNumberByPrintf(v, n));
    }
  }
  // And a spread of ordinary magnitudes, halves among them.
  std::mt19937 random(7);
  // Powers from 0.001 up to 1e16 reach past the cap. The fixed seed keeps a failure repeatable.
  std::uniform_real_distribution<double> exponent(-3, 16);
  for (int i = 0; i < 20000; ++i) {
    double v = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    if (i % 3 == 0) v = std::floor(v) + 0.5;
    const int n = i % 12;
    ASSERT_EQ(PadNumber(v, n), PadNumberByPrintf(v, n)) << v << " in " << n;
  }
}

TEST(LatLonFormat, Base91AndCompressedReadoutAreInverse) {
  // "!" is digit 0 and the start position counts from 1. A blank lies one below "!", so each
  // character missing past the end counts as -1.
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
    // Characters 2 to 4 hold latitude plus 90 in steps of 1/4186 degree, 5 to 7 longitude plus 180
    // in steps of 1/2093. The tolerances are just over one step, about 0.00024 and 0.00048.
    EXPECT_NEAR(static_cast<double>(Base91Value(c, 2)) / 4186 - 90, pt.lat, 0.0003);
    EXPECT_NEAR(static_cast<double>(Base91Value(c, 5)) / 2093 - 180, pt.lon, 0.0005);
  }
}

TEST(LatLonFormat, ReadsBackThroughTheRecord) {
  for (double lat = -89.5; lat < 90; lat += 7.31) {
    for (double lon = -179.5; lon < 180; lon += 11.7) {
      // Eighteen blanks stand in for the name, type and time, which puts the latitude in column 19
      // where the record has it.
      const std::string record = std::string(18, ' ') + FormatLatLon(lat, lon);
      const RecordPosition pos = ReadRecordPosition(record);
      // A hundredth of a minute is 1/6000 degree, so rounding may move a value by half of that.
      EXPECT_NEAR(pos.lat, lat, 0.5 / 6000 + 1e-9);
      EXPECT_NEAR(pos.lon, lon, 0.5 / 6000 + 1e-9);
      EXPECT_LT(std::fmod(std::fabs(pos.lat) * 60, 60), 60);
    }
  }
}

}  // namespace
}  // namespace kivo
