/*
 * What one simulated station transmits is fed to a second one, and the row stored there is
 * compared with the row it came from. Each case makes a report due, takes the text sent on channel
 * 1, puts a frame header in front and passes it to HearAndStore. Rows are fixed-column records
 * counted from 1, so the encoder and the decoder must agree on every column compared.
 */
#include <gtest/gtest.h>

#include "core/station_table.h"
#include "decode/do_rcv_pkt.h"
#include "transmit/own_reports.h"
#include "tx_fixture.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

// Another station hears what ours sent through a digipeater and stores it.
int HearAndStore(test::TestStation& other, const std::string& line) {
  State& st = other.state;
  // Row 0 is a station's own row. The receiver gets another call and position, so the frame is not
  // taken for its own and a match can't come from its own data.
  st.tables.stationRecord[0].Set("W1AW      @011200z4100.00N/07200.00W-000/000");
  DoRcvPkt(st, other.platform, line);
  const int row = st.tables.currentStation;
  // Decoding and storing are two steps: DoRcvPkt finds the row and leaves the position in
  // handover, and StorePosition writes it. It may run only when a row was found and a position is
  // ready.
  if (row >= 0 && st.handover.positReady) StorePosition(st, other.platform);
  return row;
}

TEST(RoundTrip, OwnPositionsDecodeToTheSameRow) {
  const char* kTails[] = {
      "-000/000Home QTH",        // plain form
      ">090/035Mobile on I-95",  // moving: time-stamped
      "_000/000Peet Bros U2k",   // weather station: time-stamped
  };
  for (const char* tail : kTails) {
    SCOPED_TRACE(tail);
    test::TxStation s;
    s.st.tables.stationRecord[0].Set(std::string("N0CALL    @011200z4903.50N/07201.75W") + tail);
    s.st.transmit.positDue = s.Now() - 1;
    SendPosit(s.st, s.p);
    const std::vector<std::string> sent = s.serial.Texts(1);
    ASSERT_EQ(sent.size(), 1u);
    test::TestStation other;
    const int row = HearAndStore(other, "N0CALL>KIVK01,RELAY*,WIDE:" + sent[0]);
    // Row 0 would be the receiver's own, so a heard station has to land in row 1 or above.
    ASSERT_GT(row, 0);
    const Record80& got = other.state.tables.stationRecord[static_cast<std::size_t>(row)];
    const Record80& own = s.st.tables.stationRecord[0];
    EXPECT_EQ(got.Get(rec::kCall), own.Get(rec::kCall));
    // Columns 19 to 37 are latitude, table character, longitude and symbol; 38 to 44 are course
    // and speed, and the comment starts at 45. Type and time, columns 11 to 18, are left out
    // because the plain form sends no time.
    EXPECT_EQ(got.Get(19, 19), own.Get(19, 19));  // position and symbol
    EXPECT_EQ(got.Get(38, 7), own.Get(38, 7));
    EXPECT_EQ(got.From(45), own.From(45));
  }
}

TEST(RoundTrip, OwnObjectDecodesToTheSameRow) {
  test::TxStation s;
  Tables& t = s.st.tables;
  t.stationCount = 1;
  t.stationRecord[1].Set("LEADER    +011200z4903.50N/07201.75W>000/000Event car");
  // An object leaves only when its own due time has passed, so it is set one second back.
  t.stationDueTime[1] = static_cast<float>(s.Now() - 1);
  t.stationTxStep[1] = 8;
  ObjectPass(s.st, s.p);
  const std::vector<std::string> sent = s.serial.Texts(1);
  ASSERT_EQ(sent.size(), 1u);
  test::TestStation other;
  const int row = HearAndStore(other, "N0CALL>KIVK01,WIDE:" + sent[0]);
  ASSERT_GT(row, 0);
  const Record80& got = other.state.tables.stationRecord[static_cast<std::size_t>(row)];
  EXPECT_EQ(got.Get(rec::kCall), "LEADER   ");
  // The type column differs by design: the sender's row has "+" here and the receiver's row "*".
  EXPECT_EQ(got.At(11), '*');
  EXPECT_EQ(got.Get(12, 7), "011200z");
  EXPECT_EQ(got.Get(19, 19), t.stationRecord[1].Get(19, 19));
  EXPECT_EQ(got.Get(45, 9), "Event car");
  EXPECT_EQ(got.Get(75, 6), "<CALL>");
}

TEST(RoundTrip, OwnStatusIsStoredAsSent) {
  test::TxStation s;
  s.st.transmit.statusDue = s.Now() - 1;
  SendStatus(s.st, s.p);
  const std::vector<std::string> sent = s.serial.Texts(1);
  ASSERT_EQ(sent.size(), 1u);
  test::TestStation other;
  HearAndStore(other, "N0CALL>KIVK01,WIDE:" + sent[0]);
  const Tables& t = other.state.tables;
  ASSERT_GE(t.statusCount, 1);
  // The newest status stands at index statusCount, while row 0 holds the station's own, which is
  // the text compared below.
  const Record80& got = t.statusTable[static_cast<std::size_t>(t.statusCount)];
  EXPECT_EQ(got.Get(1, 9), "N0CALL   ");
  EXPECT_EQ(got.From(18), s.st.tables.statusTable[0].From(18));
}

}  // namespace
}  // namespace kivo
