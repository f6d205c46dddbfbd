/*
 * Follows a position from the packet text to the stored row, and tests the decision whether a new
 * report counts as a change. Receive turns each payload form (plain, timed, compressed, grid
 * square) into one record layout, left in handover.newPositText and then stored in the station
 * table; text that fits no form falls through to the status table. The grid square and
 * PositChanged tests call their functions directly, with rows placed by hand. Columns count from
 * 1, and west longitude is positive.
 */
#include "decode/position.h"

#include <gtest/gtest.h>

#include "core/grid.h"
#include "core/lat_lon_format.h"
#include "decode_fixture.h"

namespace kivo::test {
namespace {

using PositionTest = DecodeTest;

// Forms without a time get the station's own, 241200z, while "@" and "/" reports keep theirs. Each
// case has its own sender, so each must be tagged "Add:". FN20 spans 40 to 41 N and 74 to 76 W,
// and 40 10 N, 74 22 W lies inside it; the grid text itself stays as the comment.
TEST_F(PositionTest, PayloadFormsGiveRecords) {
  const struct {
    const char* line;
    const char* tag;
    const char* record;  // the record text handed over, trailing blanks removed
  } kCases[] = {
      {"K1ABC>APRS:!4903.50N/07201.75W-Test", "Add:", "K1ABC     !241200z4903.50N/07201.75W-Test"},
      {"K1ABD>APRS:=4903.50N/07201.75W-Test", "Add:", "K1ABD     =241200z4903.50N/07201.75W-Test"},
      {"K1ABE>APRS:@092345z4903.50N/07201.75W>088/036",
       "Add:", "K1ABE     @092345z4903.50N/07201.75W>088/036"},
      {"K1ABF>APRS:/092345z4903.50S\\07201.75E>", "Add:", "K1ABF     /092345z4903.50S\\07201.75E>"},
      {"K1ABG>APRS:/092345h4903.50N/07201.75W>", "Add:", "K1ABG     /092345h4903.50N/07201.75W>"},
      // Free text before the "!" is dropped.
      {"K1ABH>APRS:Hello!4903.50N/07201.75W-", "Add:", "K1ABH     !241200z4903.50N/07201.75W-"},
      // Digits are not checked: what stands in place is stored.
      {"K1ABI>APRS:!49AB.CDN/07201.75W-", "Add:", "K1ABI     !241200z49AB.CDN/07201.75W-"},
      // Lower-case hemispheres pass the test and are kept.
      {"K1ABJ>APRS:!4903.50n/07201.75w-", "Add:", "K1ABJ     !241200z4903.50n/07201.75w-"},
      // Grid squares: whole minutes for 4 characters, blanked hundredths for 6.
      {"N0CALL>APRS:[FN20]Portable", "Add:", "N0CALL    /241200z4010.  N/07422.  W/[FN20]Portable"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Receive(c.line), c.tag);
    // This reads the record as handed over, before any merging with an older row.
    EXPECT_EQ(Record80(st().handover.newPositText).Trimmed(), c.record);
  }
}

// Each case breaks one thing: 23 characters before the "!" where five were accepted, a wrong
// hemisphere or time letter, a cut longitude, or a locator with letters for digits or a field
// beyond R.
TEST_F(PositionTest, TextsThatAreNoPosition) {
  const struct {
    const char* line;
    const char* tag;
  } kCases[] = {
      {"K1ABC>APRS:ABCDEFGHIJKLMNOPQRSTUVW!4903.50N/07201.75W-", "New:"},  // "!" too far in
      {"K1ABD>APRS:!4903.50X/07201.75W-", "New:"},
      {"K1ABE>APRS:!4903.50N/07201.75Q-", "New:"},
      {"K1ABF>APRS:@092345x4903.50N/07201.75W>", "New:"},
      {"K1ABG>APRS:!4903.50N/0720", "New:"},
      {"K1ABH>APRS:[FNXX]bad square", "New:"},
      {"K1ABI>APRS:[ZZ20]off the globe", "New:"},
      {"K1ABJ>APRS:>status text", "New:"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Receive(c.line), c.tag);
    EXPECT_FALSE(st().handover.positReady);
  }
  EXPECT_EQ(st().tables.stationCount, 0);
  // One status row per case: a failed position is kept as the sender's status and not lost.
  EXPECT_EQ(st().tables.statusCount, 8);
}

// Ties the named rec:: fields to fixed columns: course and speed take 38 to 44 with their "/" in
// 41, and free text follows from 45.
TEST_F(PositionTest, StoredRowsKeepTheRecordLayout) {
  Receive("K1ABC>APRS:@092345z4903.50N/07201.75W>088/036 going home");
  const Record80* row = Row("K1ABC");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get(rec::kType), "@");
  EXPECT_EQ(row->Get(rec::kStamp), "092345z");
  EXPECT_EQ(row->Get(rec::kLat), "4903.50N");
  EXPECT_EQ(row->Get(rec::kTable), "/");
  EXPECT_EQ(row->Get(rec::kLon), "07201.75W");
  EXPECT_EQ(row->Get(rec::kSymbol), ">");
  EXPECT_EQ(row->Get(rec::kCourseSpeed), "088/036");
  EXPECT_EQ(row->Get(41, 1), "/");
  EXPECT_EQ(row->Get(45, 11), " going home");
}

// A weather station may send its position beacon between weather reports, and the beacon text must
// not wipe out the weather already in the row.
TEST_F(PositionTest, WeatherStationBeaconKeepsItsWeather) {
  const char* kBeacon = "K1WX>APRS:!4903.50N/07201.75W_PHG5132 home";
  Receive(kBeacon);
  EXPECT_EQ(Row("K1WX")->Get(38, 13), "PHG5132 home ");  // new station: stored whole

  Receive("K1WX>APRS:@241200z4903.50N/07201.75W_090/005g010t050");
  ASSERT_EQ(Row("K1WX")->Get(38, 16), "090/005g010t050 ");
  // The record ends after the "_" symbol, so the row takes the new latitude 4903.60N while the
  // weather from column 38 on stays as it was.
  Receive("K1WX>APRS:!4903.60N/07201.75W_PHG5132 home");
  EXPECT_EQ(Record80(st().handover.newPositText).Trimmed(),
            "K1WX      !241200z4903.60N/07201.75W_");
  EXPECT_EQ(Row("K1WX")->Get(19, 8), "4903.60N");
  EXPECT_EQ(Row("K1WX")->Get(38, 16), "090/005g010t050 ");
  // A weather text after the symbol ("t", "/", "g") is not cut.
  Receive("K1WX>APRS:!4903.60N/07201.75W_090/007g012t051");
  EXPECT_EQ(Row("K1WX")->Get(38, 16), "090/007g012t051 ");
}

TEST_F(PositionTest, EarlyCompressedForm) {
  const std::string text = CompressedText(49.0583, 72.0292);  // "(" + 6 + " @$"
  // The first eight characters are "(", the six digits and a blank. "/>" then takes the place of
  // "@$" as symbol table and symbol, and the comment follows.
  Receive("K1ABC>APRS:" + text.substr(0, 8) + "/>comment");
  const Record80* row = Row("K1ABC");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Get(11, 8), "(241200z");
  EXPECT_EQ(row->Get(19, 19), "4903.50N/07201.75W>");
  EXPECT_EQ(row->Get(38, 7), "comment");
}

TEST_F(PositionTest, GridSquaresInPayloadAndDestination) {
  Receive("N0CALL>APRS:[FN20XR]Portable");
  // X is the 24th letter: 23 steps of 5 minutes east from 76 W span 74 05 to 74 00 W. R gives 17
  // steps of 2.5 minutes north from 40.
  const RecordPosition pos = ReadRecordPosition(Row("N0CALL")->view());
  // Inside subsquare XR of FN20.
  EXPECT_GT(pos.lon, 74.0);
  EXPECT_LT(pos.lon, 74.0 + 5.0 / 60);
  EXPECT_GT(pos.lat, 40 + 17 * 2.5 / 60);
  EXPECT_LT(pos.lat, 40 + 18 * 2.5 / 60);
  // Column 25 is the second decimal of the latitude minutes, blank because a six-character locator
  // is no finer than that.
  EXPECT_EQ(Row("N0CALL")->At(25), ' ');

  // "]" with "/" at character 3: the destination holds the locator, character 2 the symbol.
  Receive("W1AW>FN31PR:]k/ from the destination");
  const Record80* row = Row("W1AW");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->At(37), 'k');
  EXPECT_EQ(row->Get(38, 17), " from the destina");
  // GridLocator writes the subsquare in small letters, so FN31PR comes back as FN31pr.
  EXPECT_EQ(GridLocator(ReadRecordPosition(row->view()).lat, ReadRecordPosition(row->view()).lon),
            "FN31pr");

  // With grid-from-destination on every packet without a plain position is tried.
  st().settings.gridFromDest = -1;
  st().settings.otherFilter = 0;
  Receive("W2AW>FN42AA:>status");
  ASSERT_NE(Row("W2AW"), nullptr);
  EXPECT_EQ(GridLocator(ReadRecordPosition(Row("W2AW")->view()).lat,
                        ReadRecordPosition(Row("W2AW")->view()).lon)
                .substr(0, 4),
            "FN42");
}

// Names take at most nine columns, which leaves column 10 free for a mark.
TEST_F(PositionTest, SpecialDestinationMarksTheRow) {
  Receive("K1ABC>SPCL:!4903.50N/07201.75W-");
  EXPECT_EQ(Row("K1ABC")->At(10), 'S');
}

// The comment starts with "q" for a four-character square and "G" for a six-character one, and
// ends in 36 dots.
TEST(GridSquare, ParsesLocators) {
  const GridSquare four = parseGdSq("[FN20]", 0, "N0CALL   ");
  EXPECT_TRUE(four.valid);
  EXPECT_EQ(four.position, "4010.  N/07422.  W");
  EXPECT_EQ(four.precision, 128);
  EXPECT_EQ(four.comment, "q" + std::string(36, '.'));
  EXPECT_EQ(four.morse, "FN20");

  const GridSquare six = parseGdSq("[FN20XR]Portable", 0, "N0CALL   ");
  EXPECT_TRUE(six.valid);
  EXPECT_EQ(six.precision, 8);
  EXPECT_EQ(six.position, "4043.5 N/07402.7 W");
  EXPECT_EQ(six.comment, "GPortable" + std::string(36, '.'));

  // After "^" the first character gives the "050" or "100" part and the second the watts: "52"
  // reads 050/400 and "A3" reads 100/900.
  const GridSquare meteor = parseGdSq("[FN20XR]^52", 0, "ABCD");
  EXPECT_EQ(meteor.comment, "G050/400 watts Meteor Scatter!" + std::string(36, '.'));
  const GridSquare letter = parseGdSq("[FN20XR]^A3", 0, "ABCD");
  EXPECT_EQ(letter.comment.substr(0, 9), "G100/900 ");

  // The third argument shifts the point within the square, so two stations in one square do not
  // have to lie on top of each other.
  const GridSquare keyed = parseGdSq("[FN20XR]", 0, "ZZZZ");
  EXPECT_NE(keyed.position, parseGdSq("[FN20XR]", 0, "AAAA").position);

  EXPECT_FALSE(parseGdSq("[FNXX]", 0, "ABCD").valid);
  // A locator that is refused still returns a comment, so callers have to test valid.
  EXPECT_EQ(parseGdSq("[FNXX]", 0, "ABCD").comment, "c");
  EXPECT_FALSE(parseGdSq("[SS99]", 0, "ABCD").valid);
  EXPECT_TRUE(parseGdSq("", 0, "").valid);  // the template alone reads as square JJ55
}

TEST(GridSquare, LocatorOfAPoint) {
  EXPECT_EQ(GridLocator(41.7, 72.5), "FN31sq");
  EXPECT_EQ(GridLocator(41.7, 72.0).at(4), 'a');
  EXPECT_EQ(GridLocator(-33.9, -151.2), "QF56oc");
}

class PositChangedTest : public DecodeTest {
 protected:
  // Places the old report in row 1 without going through Receive, so only PositChanged is under
  // test.
  int Stored(std::string_view record) {
    Tables& t = st().tables;
    t.stationCount = 1;
    t.stationRecord[1].Set(record);
    return 1;
  }
};

// With posFilter 0 a move of 0.03 minutes is ignored and one of 0.05 counts; with -1 a single
// hundredth is enough. A changed symbol alone counts only with -1.
TEST_F(PositChangedTest, ThresholdsSymbolsAndComments) {
  const char* kOld = "K1ABC     !241200z4903.50N/07201.75W-comment";
  const struct {
    int posFilter;
    const char* now;
    bool change;
  } kCases[] = {
      {0, "K1ABC     !241200z4903.53N/07201.75W-comment", false},
      {0, "K1ABC     !241200z4903.50N/07201.78W-comment", false},
      {0, "K1ABC     !241200z4903.55N/07201.75W-comment", true},
      {0, "K1ABC     !241200z4903.50N/07201.80W-comment", true},
      {-1, "K1ABC     !241200z4903.51N/07201.75W-comment", true},
      {-1, "K1ABC     !241200z4903.50N/07201.76W-comment", true},
      {-1, "K1ABC     !241200z4903.50N/07201.75W-comment", false},
      {0, "K1ABC     !241200z4903.50N/07201.75W-other words", true},
      {0, "K1ABC     !241200z4903.50N/07201.75W_other words", false},  // weather comments
      {-1, "K1ABC     !241200z4903.50N/07201.75W_comment", true},      // weather symbol
      {0, "K1ABC     !241200z4903.50N/07201.75W\\comment", false},
      {-1, "K1ABC     !241200z4903.50N/07201.75W\\comment", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.now);
    st().settings.posFilter = c.posFilter;
    // The row is written again for every case, so no case depends on the one before.
    const int row = Stored(kOld);
    EXPECT_EQ(PositChanged(st(), pf(), c.now, row), c.change);
  }
}

TEST_F(PositChangedTest, AlarmAndPrinting) {
  // The "A" in column 10 marks the station for the alarm, and its row number then appears in
  // alarmStation. No print flag is set yet, so the printer stays empty.
  int row = Stored("K1ABC    A!241200z4903.50N/07201.75W-comment");
  EXPECT_TRUE(PositChanged(st(), pf(), "K1ABC     !241200z4913.50N/07201.75W-comment", row));
  EXPECT_EQ(st().tables.alarmStation, 1);
  EXPECT_TRUE(station.printer.lines().empty());

  // Flag 64 prints the new record of an ordinary station.
  st().settings.printFlags = 64;
  row = Stored("K1ABC     !241200z4903.50N/07201.75W-comment");
  PositChanged(st(), pf(), "K1ABC     !241200z4913.50N/07201.75W-comment", row);
  ASSERT_EQ(station.printer.lines().size(), 1u);
  EXPECT_EQ(station.printer.lines()[0], "K1ABC     !241200z4913.50N/07201.75W-comment");

  st().settings.printFlags = 4;  // objects only
  row = Stored("OBJ       *241200z4903.50N/07201.75W-comment");
  PositChanged(st(), pf(), "OBJ       *241200z4913.50N/07201.75W-comment", row);
  row = Stored("K1ABC     !241200z4903.50N/07201.75W-comment");
  PositChanged(st(), pf(), "K1ABC     !241200z4913.50N/07201.75W-comment", row);
  // Of the two moves under flag 4 only the "*" object printed, adding one line to the one from
  // flag 64.
  EXPECT_EQ(station.printer.lines().size(), 2u);
}

}  // namespace
}  // namespace kivo::test
