#include <gtest/gtest.h>

#include <string>

#include "df/edit_object.h"
#include "df_fixture.h"
#include "transmit/own_reports.h"
#include "ui/menus.h"

namespace kivo {
namespace {

// The extents fit the whole part of sqrt(1500 * degrees), held between 1 and 99: 0.25 degree gives
// sqrt(375) = 19.36, so 19, and 6.54 gives 99.05, so 99. The sign is ignored. An extension is
// always seven characters: shape, two digits of latitude extent, two of colour, two of longitude
// extent, so 4, 38, /7 and 19 make 438/719.
TEST(AreaEncoding, ExtentsColoursAndFields) {
  const struct {
    double degrees;
    int extent;
  } kExtents[] = {{1, 38}, {0.25, 19}, {-0.25, 19}, {0, 1}, {6.53, 98}, {6.54, 99}, {50, 99}};
  for (const auto& c : kExtents) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(AreaExtent(c.degrees), c.extent);
  }
  EXPECT_EQ(AreaColour(12), "12");
  EXPECT_EQ(AreaColour(7), "/7");
  EXPECT_EQ(AreaColour(0), "/0");
  EXPECT_EQ(AreaColour(15), "15");
  EXPECT_EQ(AreaExtension(kAreaBox, 38, 7, 19), "438/719");
  EXPECT_EQ(AreaExtension('9', 1, 12, 99), "9011299");
}

// The view centre, 40.5 N 90.5 W, is half a degree from the record's position in both directions.
// Area sizes are measured from that centre, so an extent of 27, from sqrt(750) = 27.39, keeps
// turning up below.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareView(t, 40.5, 90.5); }
  // Runs the editor with keys; returns whether it confirmed.
  bool Edit(const std::string& keys, int row = 3) {
    test::Keys(t, keys);
    return EditObject(t.state, t.platform, record, row);
  }
  int Beeps() const { return static_cast<int>(t.speaker.tones().size()); }
  // Columns count from 1: name 1-9, edit mark 10, type 11, time 12-18, latitude 19-26, symbol
  // table 27, longitude 28-36, symbol 37, extension 38-44, separator 45, comment from 46.
  std::string From(int col) const {
    return std::string(Record80(record).Trimmed().substr(col - 1));
  }
  test::TestStation t;
  std::string record = Record80("N0CAR     *010900z4000.00N/09000.00W>000/000/Old text").str();
};

TEST_F(Editor, CourseSpeedCommentAndConfirmation) {
  // Symbol kept (Enter), course 5, speed 12, comment, now, one wrong key then Y.
  ASSERT_TRUE(Edit("{Enter}5{Enter}12{Enter}Car Park{Enter}{Enter}xY"));
  EXPECT_EQ(From(38), "005/012/Car Park");
  // Index 9 is column 10, the mark of a record edited by hand.
  EXPECT_EQ(record[9], '%');
  EXPECT_EQ(Record80(record).Get(12, 7), "011200z");
  // The x is refused with one beep and the prompt waits on for Y.
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(t.state.loop.lineBuffer, "Y");
}

TEST_F(Editor, EmptyAnswersKeepAndNoLeavesTheRecord) {
  const std::string before = record;
  // S keeps the stored time. With N even the edit mark is not written, so the whole record
  // compares equal.
  ASSERT_FALSE(Edit("{Enter}{Enter}{Enter}{Enter}S{Enter}N"));
  EXPECT_EQ(record, before);
  EXPECT_EQ(t.state.loop.lineBuffer, "N");
  ASSERT_TRUE(Edit("{Enter}{Enter}{Enter}{Enter}S{Enter}y"));
  EXPECT_EQ(From(38), "000/000/Old text");
  EXPECT_EQ(Record80(record).Get(12, 7), "010900z");
  // A confirmed edit is marked although no answer changed anything.
  EXPECT_EQ(record[9], '%');
}

TEST_F(Editor, ChosenSymbolAndCoursesInRange) {
  // "C" then choice 1: the car; course 400 is 40 degrees, speed capped at 999.
  ASSERT_TRUE(Edit("C1400{Enter}5000{Enter}{Enter}S{Enter}Y"));
  EXPECT_EQ(Record80(record).Get(27, 1), "/");
  EXPECT_EQ(Record80(record).Get(37, 8), ">040/999");
}

TEST_F(Editor, TimeStamps) {
  const struct {
    const char* answer;
    const char* stamp;
  } kCases[] = {
      {"{Enter}", "011200z"},         {"121530z{Enter}", "121530z"},
      {"121530Z{Enter}", "121530z"},  {"1530{Enter}", "001530/"},  // local time, zero padded
      {"S{Enter}", "010900z"},        {"12ab{Enter}", "011200z"},  // not a time: now
      {"12345678{Enter}", "011200z"},                              // too long: now
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    // Set afresh for each row, because a confirmed edit changes the stamp that S should keep.
    record = Record80("N0CAR     *010900z4000.00N/09000.00W>000/000/Old text").str();
    ASSERT_TRUE(Edit(std::string("{Enter}{Enter}{Enter}{Enter}") + c.answer + "Y"));
    EXPECT_EQ(Record80(record).Get(12, 7), c.stamp);
  }
}

TEST_F(Editor, OwnStationSignsItsCommentAndSetsItsCourse) {
  record = Record80("N0CALL    @011200z4000.00N/09000.00W>000/000/Home").str();
  ASSERT_TRUE(Edit("{Enter}270{Enter}{Enter}mobile{Enter}S{Enter}Y", 0));
  EXPECT_EQ(From(38), "270/000/mobile-K01-");
  EXPECT_EQ(t.state.loop.ownCourse, 270);
  // A comment typed "PHG..." replaces the extension from column 38.
  ASSERT_TRUE(Edit("{Enter}{Enter}{Enter}PHG5132/Base{Enter}S{Enter}Y", 0));
  EXPECT_EQ(From(38), "PHG5132/Base-K01-");
}

TEST_F(Editor, EveryAreaType) {
  // Open box, circle and triangle are 4, 0 and 3; filling adds 5, giving 9, 5 and 8. A line is 1,
  // or 6 when its far end lies east. No colour gives /5, and a line's half-width follows the
  // extension in braces, as in {005}.
  const struct {
    const char* keys;  // type, fill, half-width, colour
    float centreLon;
    const char* from38;
  } kCases[] = {
      {"BN{Enter}", 90.5, "427/527"},
      {"BY12{Enter}", 90.5, "9271227/Old text"},
      {"CN7{Enter}", 90.5, "027/727"},
      {"CY{Enter}", 90.5, "527/527"},
      {"TN0{Enter}", 90.5, "327/027"},
      {"TY15{Enter}", 90.5, "8271527"},
      {"L5{Enter}9{Enter}", 90.5, "127/927/{005}Old text"},
      {"L{Enter}{Enter}", 89.5, "627/527"},  // the far end lies east
      {"L12{Enter}{Enter}", 89.5, "627/527/{012}Old text"},
      {"BN99{Enter}", 90.5, "427/527"},  // no such colour: the default
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    // West longitudes are positive here, so a centre at 89.5 lies east of the object at 90 and
    // turns a line from 1 into 6.
    t.state.settings.centerLon = c.centreLon;
    record = Record80("AREA      +010900z4000.00N\\09000.00Wl000/000/Old text").str();
    ASSERT_TRUE(Edit(std::string("{Enter}") + c.keys + "{Enter}S{Enter}Y"));
    const std::string got = From(38);
    // Compares just the length of the expected text, so rows that stop after the extension say
    // nothing about the comment.
    EXPECT_EQ(got.substr(0, std::string(c.from38).size()), c.from38);
  }
}

TEST_F(Editor, AreaWithoutShapeAndTheSizeWarning) {
  // No shape and no colour: the extension stays.
  record = Record80("AREA      +010900z4000.00N\\09000.00Wl000/000/Old text").str();
  ASSERT_TRUE(Edit("{Enter}X{Enter}{Enter}S{Enter}Y"));
  EXPECT_EQ(From(38), "000/000/Old text");
  // A new colour on an area keeps its shape.
  record = Record80("AREA      +010900z4000.00N\\09000.00Wl927/527/Old text").str();
  // X gives no shape and 3 is the colour, so just the two colour characters change, from /5 to /3.
  ASSERT_TRUE(Edit("{Enter}X3{Enter}{Enter}S{Enter}Y"));
  EXPECT_EQ(From(38), "927/327/Old text");
  // Seven degrees from the centre: capped at 99 with a warning and a beep.
  t.state.settings.centerLat = 47;
  t.speaker.Clear();
  ASSERT_TRUE(Edit("{Enter}BN{Enter}{Enter}S{Enter}Y"));
  EXPECT_EQ(From(38).substr(0, 7), "499/527");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(Editor, DirectionFinderGetsItsBearing) {
  record = Record80("FOX       +010900z4000.00N/09000.00W\\000/000/").str();
  // Quality is a single key without Enter, so 7 answers it and Hidden is already the comment.
  ASSERT_TRUE(Edit("{Enter}{Enter}{Enter}225{Enter}7Hidden{Enter}S{Enter}Y"));
  // In 967 the 6 is log2 of the map range 64 and the 7 is the quality typed.
  EXPECT_EQ(From(38), "000/000/225/967/Hidden");
  EXPECT_NE(t.state.transmit.dfBeamTime, 0);
}

// The command keys reach the editor and the entries through the installed hooks.
class Wired : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PrepareView(t, 40.5, 90.5);
    Tables& tb = t.state.tables;
    tb.stationRecord[0].Set("N0CALL    @011200z4000.00N/09000.00W-000/000/Home");
    // A count of 0 leaves just the own record in row 0, so a new object goes to row 1.
    tb.stationCount = 0;
    t.state.screen.currentPage = "MAP";
    t.state.settings.uplinksEnabled = -1;
  }
  test::TestStation t;
};

TEST_F(Wired, AddObjectPutsAnAreaOnTheAir) {
  t.state.ui.cursorPosText = "4000.00N\\09000.00W";
  // INPUTS A: position kept, name, the area symbol ("A", choice 7), a filled box in 12.
  test::Keys(t, "A{Enter}{Enter}lake{Enter}A7BY12{Enter}Lake{Enter}{Enter}Y");
  InputsMenu(t.state, t.platform);
  const Tables& tb = t.state.tables;
  ASSERT_EQ(tb.stationCount, 1);
  const Record80& r = tb.stationRecord[1];
  EXPECT_EQ(r.Get(1, 11), "LAKE      +");  // the hand-edit mark stays the row's own
  EXPECT_EQ(r.Get(27, 1), "\\");
  EXPECT_EQ(r.Get(37, 8), "l9271227");
  EXPECT_EQ(r.Get(46, 4), "Lake");
  EXPECT_EQ(tb.stationTxStep[1], 5);
  // Due times are stored as float, so the clock reading is rounded the same way before comparing.
  EXPECT_EQ(tb.stationDueTime[1], static_cast<float>(t.clock.Seconds()));
}

// Both scripts run in one fixture: neither an empty name nor a final N may leave a row behind.
TEST_F(Wired, AddObjectNeedsANameAndAYes) {
  for (const char* keys : {"A{Enter}{Enter}{Enter}",
                           "A{Enter}{Enter}lake{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}N"}) {
    SCOPED_TRACE(keys);
    test::Keys(t, keys);
    InputsMenu(t.state, t.platform);
    EXPECT_EQ(t.state.tables.stationCount, 0);
  }
}

TEST_F(Wired, PowerHeightGainAndDfGoToTheOwnRecord) {
  test::Keys(t, "P50{Enter}160{Enter}6{Enter}90{Enter}");
  InputsMenu(t.state, t.platform);
  EXPECT_EQ(t.state.tables.stationRecord[0].Get(38, 12), "PHG7462/Home");
  test::Keys(t, "D90{Enter}{Enter}");
  InputsMenu(t.state, t.platform);
  const Record80& own = t.state.tables.stationRecord[0];
  EXPECT_EQ(own.Get(37, 1), "\\");
  // The bearing is written from column 45, over the old separator and comment; the PHG digits
  // before it stay.
  EXPECT_EQ(own.Get(45, 17), "/090/968/DFreport");
  EXPECT_EQ(t.state.transmit.positDue, t.clock.Seconds());
}

TEST_F(Wired, MoveEditsAndKillBroadcasts) {
  Tables& tb = t.state.tables;
  tb.stationCount = 2;
  tb.stationRecord[1].Set("N0OTHER   >010900z4000.00N/09000.00W>000/000/");
  tb.stationRecord[2].Set("EVENT     +010900z4000.00N/09000.00W>000/000/Event");
  tb.currentStation = 2;
  t.state.ui.cursorPosText = "4001.00N/09001.00W";
  test::Keys(t, "{Enter}90{Enter}{Enter}{Enter}S{Enter}Y");
  MoveStation(t.state, t.platform);
  EXPECT_EQ(tb.stationRecord[2].Get(19, 26), "4001.00N/09001.00W>090/000");
  EXPECT_EQ(tb.stationTxStep[2], 5);

  // Deleting an own object can broadcast its kill instead.
  t.clock.Advance(60);
  test::Keys(t, "Y");
  KillStation(t.state, t.platform, 2);
  // The row has to stay after Y, because the kill report is still to be sent from it.
  ASSERT_EQ(tb.stationCount, 2);
  EXPECT_EQ(tb.stationRecord[2].At(11), '_');
  EXPECT_EQ(tb.stationTxStep[2], 8);
  EXPECT_EQ(tb.stationDueTime[2], static_cast<float>(t.clock.Seconds()));
  test::Keys(t, "N");
  // Undoes the kill mark so that the row is a live own object again; answering N then removes it
  // at once.
  tb.stationRecord[2].SetAt(11, '+');
  KillStation(t.state, t.platform, 2);
  EXPECT_EQ(tb.stationCount, 1);
}

}  // namespace
}  // namespace kivo
