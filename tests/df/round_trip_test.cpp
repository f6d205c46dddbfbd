#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_value.h"
#include "decode/do_rcv_pkt.h"
#include "decode/objects.h"
#include "df/edit_object.h"
#include "df/phg_entry.h"
#include "df_fixture.h"
#include "support/golden.h"
#include "symbols/station_drawing.h"
#include "transmit/own_reports.h"
#include "transmit/tx_fixture.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

// A second station hears one line and stores it; the row it went to.
int Hear(test::TestStation& other, const std::string& line) {
  State& st = other.state;
  DoRcvPkt(st, other.platform, line);
  const int row = st.tables.currentStation;
  if (row >= 0 && st.handover.positReady) StorePosition(st, other.platform);
  return row;
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PrepareView(s.t, 40.5, 90.5);
    test::PrepareView(other, 40.5, 90.5);
    other.state.tables.stationRecord[0].Set("W1AW      @011200z4200.00N/07200.00W-000/000");
    s.st.tables.stationRecord[0].Set("N0CALL    @011200z4000.00N/09000.00W-000/000/Home");
    for (State* st : {&s.st, &other.state}) {
      st->symbols.showCalls = -1;
      st->symbols.showHeadings = -1;
      st->symbols.phgPlotMode = -1;
    }
  }
  // What the sender's last position pass put on channel 1.
  std::string SentPosit() {
    s.t.clock.Advance(1);
    SendPosit(s.st, s.p);
    const std::vector<std::string> sent = s.serial.Texts(1);
    return sent.empty() ? std::string() : sent.back();
  }
  // Draws rows of both stations on cleared screens.
  void Draw(test::TestStation& t, const std::vector<int>& rows) {
    t.screen.Clear();
    for (int row : rows) {
      float erase = 0;
      DrwUnit(t.state, t.platform, erase, row, "", 0, 1);
    }
  }
  void SameOwnReport(const std::string& golden) {
    const std::string payload = SentPosit();
    ASSERT_FALSE(payload.empty());
    const int row = Hear(other, "N0CALL>KIVK01:" + payload);
    ASSERT_GT(row, 0);
    const Record80& got = other.state.tables.stationRecord[static_cast<std::size_t>(row)];
    const Record80& own = s.st.tables.stationRecord[0];
    EXPECT_EQ(got.Get(1, 9), own.Get(1, 9));
    EXPECT_EQ(got.From(19), own.From(19)) << payload;
    Draw(s.t, {0});
    Draw(other, {row});
    EXPECT_TRUE(test::MatchesGolden(s.t.screen, golden));
    EXPECT_TRUE(test::MatchesGolden(other.screen, golden));
  }
  test::TxStation s;
  test::TestStation other;
};

TEST_F(RoundTrip, PhgReport) {
  test::Keys(s.t, "50{Enter}160{Enter}6{Enter}90{Enter}");
  PhgEntry(s.st, s.p, 1, s.st.tables.stationRecord[0]);
  // A due time in the past makes the next pass send; the beam test leaves this out, because there
  // DfEntry sets it.
  s.st.transmit.positDue = s.Now() - 1;
  SameOwnReport("df/phg");
}

TEST_F(RoundTrip, DfsReport) {
  // A fox heard at strength 3 by an omni antenna.
  test::Keys(s.t, "0{Enter}3{Enter}{Enter}{Enter}{Enter}");
  DfEntry(s.st, s.p, s.st.tables.stationRecord[0]);
  // Strength 3, then the defaults 20 ft, 3 dB and omni. The seven blanks cover the old comment,
  // Home.
  EXPECT_EQ(s.st.tables.stationRecord[0].Get(38, 16), "DFS3130/       /");
  s.st.transmit.positDue = s.Now() - 1;
  SameOwnReport("df/dfs");
}

TEST_F(RoundTrip, BeamReportGoesOutAtTheNextPass) {
  // Nearly an hour away, so the report can go out only if entering the bearing brings it forward.
  // The single text at the end shows that nothing else was sent.
  s.st.transmit.positDue = s.Now() + 3000;
  test::Keys(s.t, "300{Enter}6");
  DfEntry(s.st, s.p, s.st.tables.stationRecord[0]);
  SameOwnReport("df/beam");
  EXPECT_EQ(s.serial.Texts(1).size(), 1u);
}

TEST_F(RoundTrip, EveryAreaObject) {
  // Extents are measured from the view centre, 40.5 N 90.5 W. CIRCLE at 3950.00N is 0.667 degree
  // away, sqrt(1000) = 31.6, so 31, and at 09100.00W half a degree, so 27; with shape 0 and colour
  // 14 that is 0311427.
  const struct {
    const char* name;
    const char* position;
    const char* keys;  // shape, fill, half-width, colour
    const char* extension;
  } kAreas[] = {
      {"BOX", "4000.00N\\09000.00W", "BN12{Enter}", "4271227"},
      {"FBOX", "4100.00N\\09100.00W", "BY3{Enter}", "927/327"},
      {"CIRCLE", "3950.00N\\09100.00W", "CN14{Enter}", "0311427"},
      {"FCIRCLE", "4110.00N\\08940.00W", "CY2{Enter}", "531/235"},
      {"TRI", "3945.00N\\08950.00W", "TN10{Enter}", "3331031"},
      {"FTRI", "3930.00N\\09000.00W", "TY13{Enter}", "8381327"},
      {"LINE", "4010.00N\\08950.00W", "L3{Enter}11{Enter}", "1221131"},
      {"LINEEAST", "3940.00N\\09120.00W", "L{Enter}15{Enter}", "6351535"},
  };
  Tables& tb = s.st.tables;
  int row = 0;
  for (const auto& a : kAreas) {
    SCOPED_TRACE(a.name);
    std::string record = OwnObjectRecord(PadKey(a.name), a.position, tb.zuluStamp);
    // A7 picks the area symbol, and S keeps the time already in the record.
    test::Keys(s.t, std::string("A7") + a.keys + "{Enter}S{Enter}Y");
    ASSERT_TRUE(EditObject(s.st, s.p, record, -1));
    EXPECT_EQ(Record80(record).Get(37, 8), std::string("l") + a.extension);
    ++row;
    tb.stationRecord[static_cast<std::size_t>(row)].Set(record);
    // Already due, so that the single pass below sends the whole list.
    tb.stationDueTime[static_cast<std::size_t>(row)] = static_cast<float>(s.Now() - 1);
    tb.stationTxStep[static_cast<std::size_t>(row)] = 8;
  }
  tb.stationCount = row;
  ObjectPass(s.st, s.p);
  const std::vector<std::string> sent = s.serial.Texts(1);
  // Must hold before the loop, which pairs sent[i] with row i + 1 and with kAreas in the same
  // order.
  ASSERT_EQ(sent.size(), std::size(kAreas));

  std::vector<int> senderRows, heardRows;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i]);
    const int heard = Hear(other, "N0CALL>KIVK01:" + sent[i]);
    ASSERT_GT(heard, 0);
    const Record80& got = other.state.tables.stationRecord[static_cast<std::size_t>(heard)];
    const Record80& mine = tb.stationRecord[i + 1];
    EXPECT_EQ(got.Get(1, 9), mine.Get(1, 9));
    EXPECT_EQ(got.At(11), '*');
    // Columns 12 to 74: time, position, extension and comment.
    EXPECT_EQ(got.Get(12, 63), mine.Get(12, 63));  // all but the reporter's tag
    senderRows.push_back(static_cast<int>(i) + 1);
    heardRows.push_back(heard);
  }
  // Drawn as the other station sees them: an own object's marker is yellow, a heard one's magenta.
  for (int r : senderRows) tb.stationRecord[static_cast<std::size_t>(r)].SetAt(11, '*');
  Draw(s.t, senderRows);
  // Put back before the kill below, which is meant for an own object.
  for (int r : senderRows) tb.stationRecord[static_cast<std::size_t>(r)].SetAt(11, '+');
  Draw(other, heardRows);
  EXPECT_TRUE(test::MatchesGolden(s.t.screen, "df/areas"));
  EXPECT_TRUE(test::MatchesGolden(other.screen, "df/areas"));

  // A killed area goes out as a kill and the other station marks it.
  test::Keys(s.t, "Y");
  // Row 2 is FBOX, the second area, so the kill has to reach the row in heardRows[1]. Just one
  // more text may go out, since the other objects are not due again yet.
  KillStation(s.st, s.p, 2);
  ObjectPass(s.st, s.p);
  const std::vector<std::string> after = s.serial.Texts(1);
  ASSERT_EQ(after.size(), sent.size() + 1);
  EXPECT_EQ(after.back().substr(0, 10), "FBOX     _");
  const int killed = Hear(other, "N0CALL>KIVK01:" + after.back());
  ASSERT_EQ(killed, heardRows[1]);
  EXPECT_EQ(other.state.tables.stationRecord[static_cast<std::size_t>(killed)].At(11), '-');
}

TEST_F(RoundTrip, DfPlotShowsDfReportsOfTheChosenKind) {
  State& st = other.state;
  Tables& tb = st.tables;
  tb.stationCount = 4;
  tb.stationRecord[1].Set("FOX1      =011200z4000.00N/09000.00W\\DFS2130/       /");
  tb.stationRecord[2].Set("FOX2      =011200z4100.00N/09100.00W\\DFS0230/       /");
  tb.stationRecord[3].Set("FOX3      =011200z4030.00N/09120.00W\\DFS7132/       /");
  tb.stationRecord[4].Set("N0PHG     =011200z4030.00N/09030.00W-PHG5132/home");
  st.symbols.phgPlotMode = 0;
  const struct {
    int kind;
    const char* golden;
  } kKinds[] = {{-1, "df/dfplot-omni"}, {1, "df/dfplot-heard"}, {0, "df/dfplot-notheard"}};
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.golden);
    st.symbols.dfPlotOn = -1;
    st.symbols.dfPlotKind = k.kind;
    other.screen.Clear();
    for (int row = 1; row <= 4; ++row) EXPECT_TRUE(DrawStationRow(st, other.platform, row, 1));
    EXPECT_EQ(st.symbols.phgPlotMode, 0);
    EXPECT_TRUE(test::MatchesGolden(other.screen, k.golden));
  }
  // Off again: the usual drawing, symbols and no disks.
  st.symbols.dfPlotOn = 0;
  other.screen.Clear();
  for (int row = 1; row <= 4; ++row) DrawStationRow(st, other.platform, row, 1);
  EXPECT_TRUE(test::MatchesGolden(other.screen, "df/dfplot-off"));
}

}  // namespace
}  // namespace kivo
