/*
 * Sends packet lines through Receive and checks the returned tag together with the station, status
 * and traffic tables it leaves behind. An object report makes or updates a row under the object's
 * name, with its sender noted at the end of the row; a report without a usable position becomes
 * the sender's status instead. The status tests cover which texts reach the traffic log, how
 * repeats are treated and what happens when the tables fill. Columns and table rows count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "decode/objects.h"
#include "decode/status.h"
#include "decode_fixture.h"

namespace kivo::test {
namespace {

using ObjectsTest = DecodeTest;
using StatusTest = DecodeTest;

// Name in columns 1 to 10, "*" in 11, time in 12 to 18, latitude from 19, symbol table in 27,
// longitude from 28, symbol in 37. The packet pads the name to nine characters, the row to ten.
constexpr const char* kLeaderRow = "LEADER    *092345z4903.50N/07201.75W>";

// Both lines run against the same table: the first adds the row, and the older form without ";"
// must find it again, so the count stays 1. Columns 75 to 80 hold the last four characters of the
// sender, "LL-9" for N0CALL-9.
TEST_F(ObjectsTest, ObjectFormsMakeTheNamedRow) {
  const struct {
    const char* line;
    const char* tag;
  } kCases[] = {
      {"N0CALL-9>APRS,WIDE:;LEADER   *092345z4903.50N/07201.75W>", "Add:"},
      {"N0CALL-9>APRS,WIDE:LEADER   *092345z4903.50N/07201.75W>", "Pos:"},  // older form
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Receive(c.line), c.tag);
    const Record80* row = Row("LEADER");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Get(1, 37), kLeaderRow);
    EXPECT_EQ(row->Get(75, 6), "<LL-9>");
    EXPECT_EQ(st().tables.stationCount, 1);
  }
  // The sender itself got no row and no status; the object has the path (its
  // own "*" marks it as not heard direct).
  EXPECT_EQ(Row("N0CALL-9"), nullptr);
  EXPECT_EQ(st().tables.statusCount, 0);
  EXPECT_EQ(st().tables.stationPath[RowNumber("LEADER")].Trimmed(), " LEADER    >APRS,WIDE:");
}

// A kill for an unknown name is tagged "Kld:" and leaves no trace. For a known object the row
// stays, with "-" in column 11 and the time of the kill, and the killing station becomes the noted
// sender even if another one placed the object.
TEST_F(ObjectsTest, KillsOnlyKnownObjects) {
  EXPECT_EQ(Receive("N0CALL-9>APRS:;LEADER   _092345z4903.50N/07201.75W>"), "Kld:");
  EXPECT_EQ(st().tables.stationCount, 0);
  EXPECT_EQ(st().tables.statusCount, 0);

  Receive("N0CALL-9>APRS:;LEADER   *092345z4903.50N/07201.75W>");
  EXPECT_EQ(Receive("N0CALL-9>APRS:;LEADER   _092350z4903.50N/07201.75W>"), "Pos:");
  EXPECT_EQ(Row("LEADER")->Get(11, 8), "-092350z");
  EXPECT_EQ(Receive("K1ABC>APRS:LEADER   _092355z4903.50N/07201.75W>"), "Pos:");  // older form
  EXPECT_EQ(Row("LEADER")->Get(11, 8), "-092355z");
  EXPECT_EQ(Row("LEADER")->Get(75, 6), "<1ABC>");
}

TEST_F(ObjectsTest, ShortOriginatorAndOtherStation) {
  Receive("AB1>APRS:;STORM    *092345z2530.00N/08000.00W@hurricane");
  // A sender shorter than four characters is bracketed whole, and the blank follows the bracket.
  EXPECT_EQ(Row("STORM")->Get(75, 6), "<AB1> ");
  // A later report of the same name from another station replaces it.
  Receive("K9XYZ-15>APRS:;STORM    *100000z2540.00N/08010.00W@moving");
  EXPECT_EQ(Row("STORM")->Get(11, 26), "*100000z2540.00N/08010.00W");
  EXPECT_EQ(Row("STORM")->Get(75, 6), "<Z-15>");
}

TEST_F(ObjectsTest, NoPositionIsTheSendersStatus) {
  // Neither a plain nor a compressed position: the report is the sender's status, as received.
  EXPECT_EQ(Receive("K1ABC>APRS:;LEADER   *092345z/5L!!<*e7>"), "New:");
  EXPECT_EQ(Row("LEADER"), nullptr);
  ASSERT_NE(Status("K1ABC"), nullptr);
  // Status rows hold the sender, the time from column 11 and the text from column 18.
  EXPECT_EQ(Status("K1ABC")->Get(18, 10), ";LEADER   ");
}

// The name is cut to nine characters and padded to ten, so "+" stays in column 11. The 43 columns
// are 10 + 1 + 7 for the time + 18 for the position + 7 for "/object".
TEST(OwnObject, RecordLayout) {
  const std::string r = OwnObjectRecord("MYOBJ", "4903.50N/07201.75W", "241200z");
  EXPECT_EQ(r.substr(0, 43), "MYOBJ     +241200z4903.50N/07201.75W/object");
  EXPECT_EQ(Record80(r).Trimmed().size(), 43u);
  EXPECT_EQ(OwnObjectRecord("TOOLONGNAME", "x", "z").substr(0, 11), "TOOLONGNA +");
}

TEST_F(StatusTest, StatusRepeatsAreLoggedOnce) {
  EXPECT_EQ(Receive("K1ABC>APRS:>Net tonight"), "New:");
  // The clock texts are moved on by hand, both forms together, so the repeat arrives ten minutes
  // later. The status row then takes the new time while the log keeps the first one.
  st().tables.localStamp = "241210";
  st().tables.localStampSp = "241210 ";
  EXPECT_EQ(Receive("K1ABC>APRS:>Net tonight"), "STA:");
  EXPECT_EQ(st().tables.trafficCount, 1);
  EXPECT_EQ(st().tables.trafficLog[1].Trimmed(), "K1ABC     241200 >Net tonight");
  EXPECT_EQ(Status("K1ABC")->Trimmed(), "K1ABC     241210 >Net tonight");
  EXPECT_EQ(st().tables.statusCount, 1);
  Receive("K1ABC>APRS:>Net tomorrow");
  EXPECT_EQ(st().tables.trafficCount, 2);
}

TEST_F(StatusTest, LongStatusRepeatIsStillADuplicate) {
  // From column 18 these 71 characters would run to column 88, past an 80-column row, yet the
  // repeat must still be recognised.
  const std::string text = ">" + std::string(70, 'z');
  Receive("K1ABC>APRS:" + text);
  Receive("K1ABC>APRS:" + text);
  EXPECT_EQ(st().tables.trafficCount, 1);
}

// The traffic counts are running totals over the cases. With the filter on (-1) plain text stays
// out of the log, but the "@" and "T#" texts are logged all the same.
TEST_F(StatusTest, BeaconsLoggedOnlyWithOtherFilterOff) {
  const struct {
    const char* line;
    int otherFilter;
    const char* tag;
    int traffic;
  } kCases[] = {
      {"K1ABC>APRS:Hello", -1, "New:", 0},
      {"K1ABD>APRS:Hello", 0, "New:", 1},
      {"K1ABE>APRS:@ not a position", -1, "New:", 2},
      {"K1ABF>APRS:T#005,199,000,255,073,123,01101001", -1, "New:", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    st().settings.otherFilter = c.otherFilter;
    EXPECT_EQ(Receive(c.line), c.tag);
    EXPECT_EQ(st().tables.trafficCount, c.traffic);
    ASSERT_NE(Status(std::string(c.line).substr(0, 5)), nullptr);
  }
  EXPECT_EQ(Status("K1ABC")->Trimmed(), "K1ABC     241200 Hello");
}

// A packet to ID gives its sender a status row reading "NEW" in place of the beacon text.
TEST_F(StatusTest, IdBeaconsOnlyCount) {
  Receive("K1ABC>ID:K1ABC/R RELAY/D K1ABC-1/B");
  EXPECT_EQ(st().tables.idBeaconCount, 1);
  EXPECT_EQ(Status("K1ABC")->Trimmed(), "K1ABC     241200 NEW");
  EXPECT_EQ(st().tables.trafficCount, 0);
}

// FindStatus returns the row and also leaves it in statusIndex; a miss puts -1 in both, so an
// earlier hit does not linger.
TEST_F(StatusTest, FindStatus) {
  Receive("K1ABC>APRS:>one");
  Receive("K1ABD>APRS:>two");
  EXPECT_EQ(FindStatus(st(), "K1ABD"), 2);
  EXPECT_EQ(st().tables.statusIndex, 2);
  EXPECT_EQ(FindStatus(st(), "K1ABX"), -1);
  EXPECT_EQ(st().tables.statusIndex, -1);
}

TEST_F(StatusTest, FullTablesDropTheOldestRow) {
  for (int i = 0; i < 200; ++i)
    Receive("K" + std::to_string(1000 + i) + ">APRS:>status " + std::to_string(i));
  // Of 200 different senders 189 remain. The newest stands in the last row, so older rows have
  // moved up to make room.
  EXPECT_EQ(st().tables.statusCount, 189);
  EXPECT_EQ(st().tables.trafficCount, 189);
  EXPECT_EQ(st().tables.statusTable[189].Trimmed(), "K1199     241200 >status 199");
}

}  // namespace
}  // namespace kivo::test
