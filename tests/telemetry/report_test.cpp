#include "telemetry/report.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo {
namespace {

TEST(TelemetryReport, ReadsTheFormsSeenOnTheAir) {
  const struct {
    const char* payload;
    bool valid;
    int sequence;
    int present;  // mask of the analog channels read
    float values[5];
    bool hasBits;
    const char* bits;  // B1..B8
  } kCases[] = {
      {"T#005,199,000,255,073,123,01101001",
       true,
       5,
       0x1F,
       {199, 0, 255, 73, 123},
       true,
       "01101001"},
      {"T#MIC,026,---,043,---,---", true, -1, 0x05, {26, 0, 43, 0, 0}, false, ""},
      {"T#MIC199,000,255,073,123,01101001",
       true,
       -1,
       0x1F,
       {199, 0, 255, 73, 123},
       true,
       "01101001"},
      {"T#123,13.2,-4.5,0.075,100,1234.5,10000000",
       true,
       123,
       0x1F,
       {13.2F, -4.5F, 0.075F, 100, 1234.5F},
       true,
       "10000000"},
      {"T#001,132", true, 1, 0x01, {132, 0, 0, 0, 0}, false, ""},
      {"T#002,132,045", true, 2, 0x03, {132, 45, 0, 0, 0}, false, ""},
      {"T#003,1,2,3,4,5", true, 3, 0x1F, {1, 2, 3, 4, 5}, false, ""},
      {"T#004,1,2,3,4,5,1111", true, 4, 0x1F, {1, 2, 3, 4, 5}, false, ""},
      {"T#006,1,2,3,4,5,00000001 Solar site", true, 6, 0x1F, {1, 2, 3, 4, 5}, true, "00000001"},
      {"T#007,12,Battery low", true, 7, 0x01, {12, 0, 0, 0, 0}, false, ""},
      {"T#,1,2", false, 0, 0, {}, false, ""},
      {"T#ABC,1,2", false, 0, 0, {}, false, ""},
      {"T#008,x,y", false, 0, 0, {}, false, ""},
      {"T#", false, 0, 0, {}, false, ""},
      {">T#005,1,2", false, 0, 0, {}, false, ""},
      {"T#009,1e999,2", false, 0, 0, {}, false, ""},  // no plain number: a comment
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    const auto r = ParseTelemetryReport(c.payload);
    ASSERT_EQ(r.has_value(), c.valid);
    if (!r) continue;
    EXPECT_EQ(r->sequence, c.sequence);
    EXPECT_EQ(r->present, c.present);
    for (int k = 0; k < 5; ++k) {
      if (r->Has(k)) {
        EXPECT_FLOAT_EQ(r->values[static_cast<std::size_t>(k)], c.values[k]) << k;
      }
    }
    EXPECT_EQ(r->hasBits, c.hasBits);
    if (c.hasBits) {
      std::string bits;
      for (int k = 0; k < 8; ++k) bits += r->Bit(k) ? '1' : '0';
      EXPECT_EQ(bits, c.bits);
    }
  }
}

TEST(TelemetryReport, ReadsBase91PairsInAComment) {
  // Pairs: (c1 - 33) * 91 + (c2 - 33).
  const struct {
    const char* comment;
    bool found;
    int sequence;
    int values;  // how many analog values
    int first;
    bool hasBits;
    int bits;
    std::size_t at, length;
  } kCases[] = {
      {"|!!!!|", true, 0, 1, 0, false, 0, 0, 6},
      {"Balloon |!\"#$|", true, 1, 1, 2 * 91 + 3, false, 0, 8, 6},
      {"|ss11|", true, (115 - 33) * 91 + (115 - 33), 1, (49 - 33) * 91 + 16, false, 0, 0, 6},
      {"|ss112233445566|", true, (115 - 33) * 91 + 82, 5, 16 * 91 + 16, true, (21 * 91 + 21) & 0xFF,
       0, 16},
      {"|ss1122334455|", true, (115 - 33) * 91 + 82, 5, 16 * 91 + 16, false, 0, 0, 14},
      {"x |!!!\"| tail", true, 0, 1, 1, false, 0, 2, 6},
      {"|!!!|", false, 0, 0, 0, false, 0, 0, 0},               // odd
      {"|!!|", false, 0, 0, 0, false, 0, 0, 0},                // the sequence alone
      {"|!! !!|", false, 0, 0, 0, false, 0, 0, 0},             // a blank is no base-91 character
      {"|!!!!!!!!!!!!!!!!|", false, 0, 0, 0, false, 0, 0, 0},  // more than seven pairs
      {"no bars", false, 0, 0, 0, false, 0, 0, 0},
      {"| |!!!!|", true, 0, 1, 0, false, 0, 2, 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.comment);
    const auto f = FindCommentTelemetry(c.comment);
    ASSERT_EQ(f.has_value(), c.found);
    if (!f) continue;
    EXPECT_EQ(f->report.sequence, c.sequence);
    EXPECT_EQ(f->report.present, (1 << c.values) - 1);
    EXPECT_FLOAT_EQ(f->report.values[0], static_cast<float>(c.first));
    EXPECT_EQ(f->report.hasBits, c.hasBits);
    if (c.hasBits) {
      EXPECT_EQ(f->report.bits, c.bits);
    }
    EXPECT_EQ(f->at, c.at);
    EXPECT_EQ(f->length, c.length);
  }
}

TEST(TelemetryReport, TakingTheBlockLeavesTheComment) {
  std::string record = "N0CALL   !4903.50N/07201.75W-Balloon |!\"#$| up";
  const auto r = TakeCommentTelemetry(record, 37);
  ASSERT_TRUE(r);
  EXPECT_EQ(record, "N0CALL   !4903.50N/07201.75W-Balloon  up");
  // Before the column nothing is looked at.
  std::string early = "|!!!!| rest";
  EXPECT_FALSE(TakeCommentTelemetry(early, 3));
  EXPECT_FALSE(TakeCommentTelemetry(early, 400));
}

}  // namespace
}  // namespace kivo
