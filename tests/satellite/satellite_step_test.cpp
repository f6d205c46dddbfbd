// The satellite steps on a whole headless station: the shipped element file,
// the decoder, the station table and the serial channels.
#include <gtest/gtest.h>

#include "core/tables.h"
#include "decode/do_rcv_pkt.h"
#include "satellite/orbit.h"
#include "setup/menus.h"
#include "station/periodic_pass.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// Two hours after the shipped sets' epochs (day 117 of 2017), clock in UTC.
struct StationFixture : testing::Test {
  test::TestStation t;
  State& st = t.state;
  Platform& p = t.platform;
  void SetUp() override {
    ASSERT_TRUE(t.clock.Set("2017-04-28T00:00:00"));
    st.settings.clockIsZulu = -1;
    st.tables.zuluStamp = "280000z";
    ASSERT_EQ(p.serial.Open(1, "COM1:", 9600), 0);
    ASSERT_EQ(p.serial.Open(2, "COM2:", 9600), 0);
  }
  int RowOf(std::string_view call) {
    for (int r = 1; r <= st.tables.stationCount; ++r) {
      if (st.tables.stationRecord[static_cast<std::size_t>(r)].Get(rec::kCall) == call) return r;
    }
    return -1;
  }
};

TEST_F(StationFixture, DisplayStepsPutEverySatelliteInTheStationTable) {
  st.settings.xmtEnabled = 0;
  st.settings.telnetPresent = 0;
  for (int pass = 0; pass < 19; ++pass) PeriodicPass(st, p);
  EXPECT_EQ(st.satellite.satCount, 19);
  EXPECT_EQ(st.tables.stationCount, 19);
  const int row = RowOf("AO-7     ");
  ASSERT_GT(row, 0);
  const Record80& r = st.tables.stationRecord[static_cast<std::size_t>(row)];
  EXPECT_EQ(r.Get(rec::kTable), "/");
  EXPECT_EQ(r.Get(rec::kSymbol), "0");
  EXPECT_EQ(r.Get(rec::kStamp), "280000z");
  EXPECT_NE(r.From(38).find("/A=999999"), std::string_view::npos) << r.str();
  // Nothing goes out in the display step.
  EXPECT_EQ(t.serial.Sent(1), "");
  EXPECT_EQ(t.serial.Sent(2), "");
}

TEST_F(StationFixture, UplinkStepSendsOnTheChosenPort) {
  st.settings.satName = "AO-7";
  st.settings.satCall = "AO7-1";
  st.settings.satFormat = 1;
  std::string line;
  Orbit(st, p, 0, line);  // the first step reads the file
  st.settings.satPort = 1;
  Orbit(st, p, 1, line);
  EXPECT_EQ(t.serial.Sent(1).rfind("}AO7-1>APRS:@280000z", 0), 0u) << t.serial.Sent(1);
  EXPECT_EQ(t.serial.Sent(1).back(), '\r');
  st.settings.satPort = 2;
  st.tables.stationRecord[0].Put(rec::kCall, "KB3ABCDEF");
  Orbit(st, p, 1, line);
  EXPECT_EQ(t.serial.Sent(2).rfind("AO7-1>APRS,KB3ABC*:@280000z", 0), 0u) << t.serial.Sent(2);
  // The uplinked satellite is not decoded locally.
  EXPECT_EQ(RowOf("AO7-1    "), -1);
}

TEST_F(StationFixture, UplinkSetupTakesTheAnswers) {
  st.settings.satPeriod = 600;
  t.keys.Type("AO-7{Enter}ao7-1{Enter}{Enter}rg");
  SatUplinkSetup(st, p);
  EXPECT_EQ(st.settings.satName, "AO-7");
  EXPECT_EQ(st.settings.satCall, "AO7-1");
  EXPECT_EQ(st.settings.satPeriod, 600);  // an empty answer keeps it
  EXPECT_EQ(st.settings.satPort, 1);
  EXPECT_EQ(st.settings.satFormat, 2);

  t.keys.Type("K{Enter}{Enter}120{Enter}xl");
  SetupMenu(st, p);  // the SETUP menu's "K"
  EXPECT_EQ(st.settings.satName, "AO-7");
  EXPECT_EQ(st.settings.satCall, "AO7-1");
  EXPECT_EQ(st.settings.satPeriod, 120);
  EXPECT_EQ(st.settings.satPort, 0);
  EXPECT_EQ(st.settings.satFormat, 1);
}

}  // namespace
}  // namespace kivo
