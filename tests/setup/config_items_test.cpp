/*
 * Checks how configuration values turn into text and back. ConfigNumber and LeadingNumber are
 * tested as a pair, since a saved number must read back as the same float. ItemWriter builds a
 * comma-separated line by chained calls, and ItemReader takes items off such a line from left to
 * right, its bool result telling an item found from a line that has run out or is damaged.
 */
#include "setup/config_items.h"

#include <gtest/gtest.h>

namespace kivo::setup {
namespace {

TEST(ConfigNumber, ShortestSinglePrecisionForm) {
  const struct {
    float value;
    const char* text;
  } kCases[] = {
      {0, "0"},
      {-1, "-1"},
      {.5f, ".5"},
      {-.25f, "-.25"},
      {1800, "1800"},
      {123456.7f, "123456.7"},
      {-5, "-5"},
      {8192, "8192"},
      {42.3567f, "42.3567"},
      {-71.0625f, "-71.0625"},
      {1e7f, "1E+07"},
      {.0001f, ".0001"},
      {1.5e-5f, "1.5E-05"},
      {0.1f, ".1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConfigNumber(c.value), c.text);
    // The comparison is exact, not approximate: a digit too few in the text would give a
    // neighbouring float and fail here.
    EXPECT_EQ(LeadingNumber(ConfigNumber(c.value)), c.value);
  }
}

TEST(ConfigNumber, EveryFloatReadsBackExactly) {
  // Values that need eight or nine digits still survive a save and a read.
  for (float v : {16777215.f, 0.333333343f, 40.71277f, -74.00597f, 3.14159274f}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(LeadingNumber(ConfigNumber(v)), v);
  }
}

TEST(StrNumber, SignPositionAndTrailingBlankOfPrintedNumbers) {
  EXPECT_EQ(StrNumber(20), " 20");
  EXPECT_EQ(StrNumber(-5), "-5");
  EXPECT_EQ(StrNumber(.5f), " .5");
  EXPECT_EQ(StrNumber(0), " 0");
  EXPECT_EQ(PrintNumber(1800), " 1800 ");
}

// Reading stops at the first character that cannot continue the number, so "1E" gives 1 and "0x10"
// gives 0. Text with no number, and 1e99, which is too large for a float, also give 0.
TEST(LeadingNumber, NumberAtTheStartOnly) {
  const struct {
    const char* text;
    float value;
  } kCases[] = {
      {"  12.5abc", 12.5f}, {"-.25", -.25f}, {"N0CALL", 0}, {"", 0},     {"1E+07", 1e7f}, {"1E", 1},
      {"inf", 0},           {"nan", 0},      {"1e99", 0},   {"0x10", 0}, {"+3", 3},       {".", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
}

TEST(ItemWriter, CommasQuotesNoBlanks) {
  ItemWriter w;
  // Inner double quotes become apostrophes because the reader ends a quoted item at the next
  // double quote; the line end is dropped so that the item stays on one line.
  w.Num(-1).Text("COM1:").Num(.5f).Text("say \"hi\"\r\n");
  EXPECT_EQ(w.line(), "-1,\"COM1:\",.5,\"say 'hi'\"");
}

TEST(ItemReader, ReadsWhatTheWriterWrote) {
  ItemReader r("-1,\"a,b\",  .5 ,plain text ,");
  float n = 0;
  int i = 0;
  std::string t;
  ASSERT_TRUE(r.Int(i));
  EXPECT_EQ(i, -1);
  ASSERT_TRUE(r.Text(t));
  EXPECT_EQ(t, "a,b");
  ASSERT_TRUE(r.Num(n));
  EXPECT_EQ(n, .5f);
  ASSERT_TRUE(r.Text(t));
  EXPECT_EQ(t, "plain text");
  ASSERT_TRUE(r.Num(n));  // the empty item after the last comma
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(r.Num(n));
}

TEST(ItemReader, ShortAndDamagedLinesReportFalse) {
  float n = 0;
  std::string t;
  ItemReader empty("");
  EXPECT_FALSE(empty.Num(n));
  ItemReader blanks("   ");
  EXPECT_FALSE(blanks.Text(t));
  // The second quote closes the item, so the comma before it belongs to the text.
  ItemReader unclosed("\"COM1:,\"TNC");
  EXPECT_TRUE(unclosed.Text(t));  // "COM1:," is a whole quoted item
  EXPECT_EQ(t, "COM1:,");
  ItemReader open("\"COM1:");
  EXPECT_FALSE(open.Text(t));
  ItemReader one("5");
  EXPECT_TRUE(one.Num(n));
  EXPECT_FALSE(one.Num(n));
}

TEST(ItemReader, RestOfLineAfterANumber) {
  ItemReader r(" 1800 , Maximum seconds between packets");
  float n = 0;
  std::string rest;
  ASSERT_TRUE(r.Num(n));
  EXPECT_EQ(n, 1800);
  ASSERT_TRUE(r.Rest(rest));
  EXPECT_EQ(rest, "Maximum seconds between packets");
}

}  // namespace
}  // namespace kivo::setup
