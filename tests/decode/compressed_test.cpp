#include "decode/compressed.h"

#include <gtest/gtest.h>

#include <string>

#include "decode_fixture.h"
#include "text/text.h"

namespace kivo::test {
namespace {

using CompressedTest = DecodeTest;

// Each compressed report is stored exactly as its plain twin: same columns
// from 11 on, so pages, maps and backups see nothing new.
TEST_F(CompressedTest, StoredAsThePlainReportOfTheSamePosition) {
  const struct {
    const char* compressed;
    const char* plain;
    const char* record;  // from column 11, trailing blanks removed
  } kCases[] = {
      // The protocol's own example: 49.5 N 72.75 W, course 88, 36.2 knots.
      {"K1AA>APRS:!/5L!!<*e7>7P[", "K2AA>APRS:!4930.00N/07245.00W>088/036",
       "!241200z4930.00N/07245.00W>088/036"},
      // A blank "c": nothing in the extension, the comment right after the symbol.
      {"K1AB>APRS:=/5L!!<*e7> sTComment", "K2AB>APRS:=4930.00N/07245.00W>Comment",
       "=241200z4930.00N/07245.00W>Comment"},
      // "{": pre-calculated range, 2 x 1.08^30 = 20 miles.
      {"K1AC>APRS:!/5L!!<*e7>{?!", "K2AC>APRS:!4930.00N/07245.00W>RNG0020",
       "!241200z4930.00N/07245.00W>RNG0020"},
      // A GGA compression type: the pair is altitude, 1.002^4610 = 10005 feet.
      {"K1AD>APRS:!/5L!!<*e7OS]S", "K2AD>APRS:!4930.00N/07245.00WO/A=010005",
       "!241200z4930.00N/07245.00WO/A=010005"},
      {"K1AE>APRS:@092345z/5L!!<*e7>7P[moving",
       "K2AE>APRS:@092345z4930.00N/07245.00W>088/036moving",
       "@092345z4930.00N/07245.00W>088/036moving"},
      {"K1AF>APRS:/092345z/5L!!<*e7>7P[", "K2AF>APRS:/092345z4930.00N/07245.00W>088/036",
       "/092345z4930.00N/07245.00W>088/036"},
      // Round numbers: an overlay digit travels as "a"-"j", a letter as itself.
      {"K1AG>APRS:!a9g!!<S!!# sT", "K2AG>APRS:!4100.00N007100.00W#", "!241200z4100.00N007100.00W#"},
      {"K1AN>APRS:!D9-NN<GNOk sT", "K2AN>APRS:!4215.00ND07130.00Wk", "!241200z4215.00ND07130.00Wk"},
      {"K1AI>APRS:=\\9-NN<GNOk sT", "K2AI>APRS:=4215.00N\\07130.00Wk",
       "=241200z4215.00N\\07130.00Wk"},
      {"K1AH>APRS:!/_H!!tbe8- sT", "K2AH>APRS:!3330.00S/15115.00E-", "!241200z3330.00S/15115.00E-"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.compressed);
    EXPECT_EQ(Receive(c.compressed), "Add:");
    const std::string compressed(Record80(st().handover.newPositText).From(11));
    EXPECT_EQ(text::TrimRight(compressed), c.record);
    Receive(c.plain);
    EXPECT_EQ(std::string(Record80(st().handover.newPositText).From(11)), compressed);
  }
}

TEST_F(CompressedTest, ObjectsAndItems) {
  Receive("K1AJ>APRS:;LEADER   *092345z/5L!!<*e7>7P[");
  ASSERT_NE(Row("LEADER"), nullptr);
  EXPECT_EQ(text::TrimRight(Row("LEADER")->Get(11, 34)), "*092345z4930.00N/07245.00W>088/036");
  EXPECT_EQ(Row("LEADER")->Get(75, 6), "<K1AJ>");
  // An item whose pair is an altitude (compression type "T": GGA).
  Receive("K1AK>APRS:)MOBIL!\\5L!!<*e79VsT");
  ASSERT_NE(Row("MOBIL"), nullptr);
  EXPECT_EQ(text::TrimRight(Row("MOBIL")->Get(11, 36)), "*241200z4930.00N\\07245.00W9/A=018037");
  // A kill of the known object, compressed as well.
  Receive("K1AJ>APRS:;LEADER   _092345z/5L!!<*e7>7P[");
  EXPECT_EQ(Row("LEADER")->At(11), '-');
}

TEST_F(CompressedTest, MalformedOnesAreRefusedWithoutHarm) {
  const char* kCases[] = {
      "K1BA>APRS:!/5L!!<*e7>7P",           // 12 characters
      "K1BB>APRS:!/5L }<*e7>7P[",          // a blank among the digits
      "K1BC>APRS:!/5L!!<*e\x7f>7P[",       // above the base-91 digits
      "K1BD>APRS:!/5L!}<*e7>7P[",          // "}" is no digit either
      "K1BE>APRS:!/{{{{<*e7>7P[",          // south of the pole
      "K1BF>APRS:!9{{{{<*e7>7P[",          // a digit table starts a plain latitude
      "K1BG>APRS:;LEADER   *092345z/5L!",  // a cut object
      "K1BH>APRS:)IT!/5L!!<*e",            // a cut item
  };
  for (const char* line : kCases) {
    SCOPED_TRACE(::testing::PrintToString(line));
    const int stations = st().tables.stationCount;
    Receive(line);
    EXPECT_FALSE(st().handover.positReady);
    EXPECT_EQ(st().tables.stationCount, stations);
    EXPECT_NE(Status(std::string(line).substr(0, 4)), nullptr);
  }
}

TEST(Compressed, ExpandOnItsOwn) {
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>7P[rest"), "4930.00N/07245.00W>088/036rest");
  // Course 0 is north, written as the plain form does.
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>!!["), "4930.00N/07245.00W>360/000");
  // The top of each scale stays inside its field.
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>z{["), "4930.00N/07245.00W>356/999");
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>{{["), "4930.00N/07245.00W>RNG2038");
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>z{S"), "4930.00N/07245.00W>/A=999999");
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>7P"), "/5L!!<*e7>7P");
  // A tracker that ends the report after its symbol.
  EXPECT_EQ(ExpandCompressed("/5L!!<*e7>"), "4930.00N/07245.00W>");
  EXPECT_FALSE(IsCompressedPosition(""));
  EXPECT_FALSE(IsCompressedPosition("4903.50N/07201.75W-"));
}

// "!DAO!": the extra digits round into the record's hundredths of minutes,
// and the comment reads without them.
TEST_F(CompressedTest, DaoPrecision) {
  const struct {
    const char* line;
    const char* record;  // from column 19
  } kCases[] = {
      // 49 03.507 N, 72 01.753 W
      {"K1CA>APRS:!4903.50N/07201.75W>Mobile !W73!", "4903.51N/07201.75W>Mobile"},
      // Base-91: 49 03.5063 N, 72 01.7570 W
      {"K1CB>APRS:!4903.50N/07201.75W>!wZa!Mobile", "4903.51N/07201.76W>Mobile"},
      // Blanks add nothing; the carry runs into the degrees.
      {"K1CC>APRS:!4959.99N/07259.99W>!W 9!", "4959.99N/07300.00W>"},
      // Mic-E carries it in its comment too.
      {"K1CD>S32U6T:`(_fn3Oj/]\"4-}!w:I!", "3325.64N/01207.74W"},
      // Not a DAO: left in the comment.
      {"K1CE>APRS:!4903.50N/07201.75W>!WXY! x", "4903.50N/07201.75W>!WXY! x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    const std::string record(text::TrimRight(Record80(st().handover.newPositText).From(19)));
    EXPECT_EQ(record.substr(0, std::string(c.record).size()), c.record);
    EXPECT_EQ(record.find("!w"), std::string::npos);
  }
}

}  // namespace
}  // namespace kivo::test
