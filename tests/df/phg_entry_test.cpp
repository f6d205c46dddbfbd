/*
 * Tests the prompts for power, height, gain and direction and for direction-finding reports, from
 * single digits up to the whole own record. PhgEntry turns four answers into an eight-character
 * field and fits it into a record; DfEntry asks for a bearing and writes either a beam report or,
 * for a typed 0, an omni signal-strength report. A beam also sets a start time and brings the next
 * position report forward, and HourTick later uses that time to cancel it. The fixture's map range
 * of 64 supplies the range digit in the beam texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "df/phg_entry.h"
#include "df_fixture.h"
#include "transmit/own_reports.h"
#include "transmit/periodic.h"

namespace kivo {
namespace {

// Each value goes through all four functions, as watts, feet, dB and degrees. Power is the whole
// part of the square root, height that of log2(h / 10) + .5, direction that of degrees / 45 + .5,
// none above 9. For 80 that gives 8.94, 3.5 and 2.28, so 8, 3 and 2.
TEST(PhgDigits, EachAnswerGivesOneDigit) {
  const struct {
    double value;
    int power, height, gain, direction;
  } kCases[] = {
      {10, 3, 0, 9, 0},    // 10 W, 10 ft, 10 dB capped, 10 degrees rounds to omni
      {50, 7, 2, 9, 1},    // 50 W; 50 ft: log2(5) + .5 = 2.82; 50 degrees
      {100, 9, 3, 9, 2},   // sqrt(100) = 10 is capped
      {0, 0, 0, 0, 0},     // nothing
      {-5, 1, 0, 0, 0},    // a negative power is the smallest one
      {4.5, 2, 0, 4, 0},   // a fraction of a dB is dropped: the field keeps 8 characters
      {20, 4, 1, 9, 0},    // 20 ft gives 1
      {80, 8, 3, 9, 2},    // 80 ft gives 3; 80 degrees: 2.28
      {5, 2, 0, 5, 0},     // under 10 ft counts as 10 ft
      {0.01, 0, 0, 0, 0},  // far under 10 ft: still one digit
      {45, 6, 2, 9, 1},   {360, 9, 5, 9, 8}, {370, 9, 5, 9, 0},  // 370 is 10 degrees
      {400, 9, 5, 9, 1},                                         // 400 is 40 degrees
      {1e9, 9, 9, 9, 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PowerDigit(c.value), c.power);
    EXPECT_EQ(HeightDigit(c.value), c.height);
    EXPECT_EQ(GainDigit(c.value), c.gain);
    EXPECT_EQ(DirectivityDigit(c.value), c.direction);
  }
  EXPECT_EQ(StrengthDigit(7.9), 7);
  EXPECT_EQ(StrengthDigit(-2), 0);
  EXPECT_EQ(StrengthDigit(12), 9);
  EXPECT_EQ(Within360(-90), 270);
  // Full turns come out as 360 and not 0, because 0 stands for an omni antenna.
  EXPECT_EQ(Within360(720), 360);
}

class Entries : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareView(t); }
  // Mode 1 makes a PHG field and mode 0 a DFS field, whose first answer is signal strength instead
  // of power. The changed record stays in r for the caller to inspect.
  std::string Phg(int mode, const std::string& record, const std::string& keys) {
    test::Keys(t, keys);
    r.Set(record);
    return PhgEntry(t.state, t.platform, mode, r);
  }
  test::TestStation t;
  Record80 r;
};

// The defaults, 10 W, 20 ft, 3 dB and omni, give 3130. Text that is no number counts as 0, so abc
// and xyz give 00. A direction of 500 is 140 degrees: 140 / 45 + .5 = 3.6, digit 3.
TEST_F(Entries, PowerHeightGainAnswers) {
  const std::string own = "N0CALL    @011200z4903.50N/07201.75W-PHG5132/Home";
  const struct {
    const char* keys;
    const char* field;
  } kCases[] = {
      {"10{Enter}20{Enter}3{Enter}{Enter}", "PHG3130/"},
      {"50{Enter}160{Enter}6{Enter}90{Enter}", "PHG7462/"},
      {"{Enter}{Enter}{Enter}{Enter}", "PHG3130/"},  // the defaults
      {"1{Enter}0{Enter}0{Enter}0{Enter}", "PHG1000/"},
      {"-3{Enter}5{Enter}15{Enter}500{Enter}", "PHG1093/"},
      {"abc{Enter}xyz{Enter}{Enter}360{Enter}", "PHG0038/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Phg(1, own, c.keys), c.field);
    // In place: the comment after the old field stays.
    EXPECT_EQ(r.From(38).substr(0, 12), std::string(c.field) + "Home");
  }
  EXPECT_EQ(t.state.df.lastField, "PHG0038/");
}

TEST_F(Entries, FieldMakesRoomOrStaysOutOfAreas) {
  const struct {
    const char* record;
    const char* from38;
  } kCases[] = {
      // A plain comment from column 38 moves 8 columns on.
      {"N0CALL    @011200z4903.50N/07201.75W-Home QTH", "PHG3130/Home QTH"},
      // Course and speed with the separator at 45 are replaced.
      {"N0CALL    @011200z4903.50N/07201.75W-090/035/Mobile", "PHG3130/Mobile"},
      // An older DFS field is overwritten in place.
      {"N0CALL    @011200z4903.50N/07201.75W\\DFS2360/Fox hunt", "PHG3130/Fox hunt"},
      // An area object is not touched.
      {"AREA      +011200z4000.00N\\09000.00Wl427/527{010}", "427/527{010}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    // The prompts are answered in the same way for the area object; its record simply stays as it
    // was.
    Phg(1, c.record, "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_EQ(std::string(r.Trimmed().substr(37)), c.from38);
  }
  // A long comment loses only what falls off column 80.
  Phg(1, "N0CALL    @011200z4903.50N/07201.75W-" + std::string(43, 'x'),
      "{Enter}{Enter}{Enter}{Enter}");
  // The 43 x's filled columns 38 to 80. Eight columns of field push eight of them out and leave
  // 35.
  EXPECT_EQ(r.From(38), "PHG3130/" + std::string(35, 'x'));
}

TEST_F(Entries, DfsAnswers) {
  // Strength 5 is taken as it is, 40 ft gives log2(4) + .5 = 2.5, so 2, gain is 6 and no direction
  // is 0.
  EXPECT_EQ(Phg(0, "N0CALL    @011200z4903.50N/07201.75W-", "5{Enter}40{Enter}6{Enter}{Enter}"),
            "DFS5260/");
  EXPECT_EQ(Phg(0, "N0CALL    @011200z4903.50N/07201.75W-", "{Enter}{Enter}{Enter}{Enter}"),
            "DFS0130/");
  EXPECT_EQ(Phg(0, "N0CALL    @011200z4903.50N/07201.75W-", "12{Enter}{Enter}{Enter}{Enter}"),
            "DFS9130/");
}

TEST_F(Entries, BeamTexts) {
  // The text is bearing, then 9, a range digit and a quality digit. The bearing is cut to whole
  // degrees first, so 90.7 is 090 and 0.4 counts as 0, which gives no text. Range 8 gives log2 8 =
  // 3, and range 0.5 gives -1, of which the 1 is used. An empty quality is 8 and a letter becomes
  // a question mark.
  const struct {
    double bearing;
    float range;
    const char* quality;
    const char* text;
  } kCases[] = {
      {45, 64, "", "/045/968/DFreport"},
      {370, 64, "9", "/010/969/DFreport"},
      {360, 1024, "3", "/360/913/DFreport"},  // log2 1024 = 10: its first digit
      {90.7, 8, "A", "/090/93?/DFreport"},
      {-90, 0.5, "1", "/270/911/DFreport"},
      {0, 64, "", ""},
      {0.4, 64, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bearing);
    EXPECT_EQ(BeamText(c.bearing, c.range, c.quality), c.text);
  }
}

TEST_F(Entries, BeamHeadingForcesAnEarlyReport) {
  Settings& s = t.state.settings;
  s.positInterval = 30;
  // Far in the future, so that the due time found afterwards must have been set by DfEntry.
  t.state.transmit.positDue = 99999;
  test::Keys(t, "370{Enter}9");
  r.Set("N0CALL    @011200z4903.50N/07201.75W-000/000/Hunting");
  DfEntry(t.state, t.platform, r);
  EXPECT_EQ(r.At(37), '\\');
  EXPECT_EQ(std::string(r.Trimmed().substr(37)), "000/000/010/969/DFreport");
  const double now = t.clock.Seconds();
  EXPECT_EQ(t.state.transmit.dfBeamTime, now);
  EXPECT_EQ(t.state.transmit.positDue, now);
  EXPECT_EQ(s.positInterval, 5);

  // Quality: Enter is 8, a letter "?".
  for (const auto& [keys, quality] :
       {std::pair{"45{Enter}{Enter}", '8'}, {"45{Enter}x", '?'}, {"45{Enter}0", '0'}}) {
    test::Keys(t, keys);
    DfEntry(t.state, t.platform, r);
    // The beam text starts at column 45: the bearing is in 46-48, the 9 in 50, the range digit in
    // 51 and the quality in 52.
    EXPECT_EQ(r.At(52), quality) << keys;
  }
}

TEST_F(Entries, BearingsThatChangeNothingAndTheOmniReport) {
  const std::string own = "N0CALL    @011200z4903.50N/07201.75W-000/000/Hunting fox";
  // 000 reads as no bearing although its value is zero; a plain 0, further down, asks for the omni
  // report.
  for (const char* keys : {"{Enter}", "000{Enter}", "junk{Enter}"}) {
    SCOPED_TRACE(keys);
    test::Keys(t, keys);
    r.Set(own);
    DfEntry(t.state, t.platform, r);
    EXPECT_EQ(r.str(), Record80(own).str());
    EXPECT_EQ(t.state.transmit.dfBeamTime, 0);
  }
  test::Keys(t, "0{Enter}4{Enter}{Enter}{Enter}{Enter}");
  r.Set(own);
  DfEntry(t.state, t.platform, r);
  // The omni report covers columns 38 to 53: the field, seven blanks over "Hunting" and a slash
  // where the space was. What stood from column 54 on, "fox", remains.
  EXPECT_EQ(std::string(r.Trimmed().substr(37)), "DFS4130/       /fox");
  EXPECT_EQ(r.At(37), '-');  // the omni report keeps the symbol
  EXPECT_EQ(t.state.transmit.dfBeamTime, 0);
}

// A beam exactly 7200 seconds old is kept, and one second more cancels it. A start time of 0 means
// that no beam is running.
TEST_F(Entries, BeamIsCanceledAfterTwoHours) {
  TransmitState& tx = t.state.transmit;
  Record80& own = t.state.tables.stationRecord[0];
  const std::string beam = "N0CALL    @011200z4903.50N/07201.75W\\000/000/045/968/DFreport";
  const struct {
    double age;
    bool canceled;
  } kCases[] = {{7200, false}, {7201, true}, {60, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.age);
    // The row before may have overwritten the record with the cancel text.
    own.Set(beam);
    tx.dfBeamTime = t.clock.Seconds() - c.age;
    HourTick(t.state, t.platform);
    if (c.canceled) {
      EXPECT_EQ(own.Get(38, 35), "Beam heading canceled after 2 hours");
      EXPECT_EQ(tx.dfBeamTime, 0);
    } else {
      EXPECT_EQ(own.str(), Record80(beam).str());
      EXPECT_NE(tx.dfBeamTime, 0);
    }
  }
  // No beam: nothing is written.
  own.Set(beam);
  // The record still shows a beam, but the start time decides, not the text.
  tx.dfBeamTime = 0;
  HourTick(t.state, t.platform);
  EXPECT_EQ(own.str(), Record80(beam).str());
}

}  // namespace
}  // namespace kivo
