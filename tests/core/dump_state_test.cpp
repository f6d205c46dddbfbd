#include "station/dump_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "support/test_station.h"

namespace kivo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(DumpState, WritesValidRowsAndNamedSettings) {
  test::TestStation t;
  State& st = t.state;
  st.tables.zuluStamp = "151020z";
  st.tables.stationRecord[0].Set("N0CALL    @151020z4903.50N/07201.75W-own");
  AddStation(st, t.platform, "W1AW");
  st.tables.stationPath[1].Set("*W1AW>APRS,WIDE2-1");
  AddStatus(st, t.platform, "W1AW");
  st.tables.viewBuffer[0] = "W1AW>APRS:\tTab";
  st.tables.viewPos = 1;
  st.settings.xmtEnabled = -1;
  st.settings.timeZone = -5;
  const std::vector<std::string> lines = Lines(DumpState(st));

  EXPECT_TRUE(Has(lines, "StationRecord\t0\tN0CALL    @151020z4903.50N/07201.75W-own"));
  EXPECT_TRUE(Has(lines, "StationRecord\t1\tW1AW      @151020z0000.00N/00000.00W/000/000"));
  EXPECT_FALSE(Has(lines, "StationRecord\t2\t")) << "only valid rows";
  EXPECT_TRUE(Has(lines, "StationPath\t1\t*W1AW>APRS,WIDE2-1"));
  EXPECT_TRUE(Has(lines, "StationHeard\t1\t!"));
  EXPECT_TRUE(Has(lines, "StationHeard\t342\t"));
  EXPECT_TRUE(Has(lines, "StationTxStep\t1\t8"));
  EXPECT_TRUE(Has(lines, "StationDueTime\t1\t0"));
  EXPECT_TRUE(Has(lines, "StatusTable\t1\tW1AW      010000 NEW"));
  EXPECT_TRUE(Has(lines, "TrafficLog\t0\t"));
  EXPECT_TRUE(Has(lines, "ViewBuffer\t0\tW1AW>APRS:\\x09Tab"));
  EXPECT_TRUE(Has(lines, "ViewBuffer\t12\t"));
  EXPECT_TRUE(Has(lines, "StationCount\t1"));
  EXPECT_TRUE(Has(lines, "StatusCount\t1"));
  EXPECT_TRUE(Has(lines, "XmtEnabled\t-1"));
  EXPECT_TRUE(Has(lines, "TimeZone\t-5"));
  EXPECT_TRUE(Has(lines, "TncPortName\tCOM1:"));
  for (const std::string table :
       {"MailRing", "OutgoingMessages", "IncomingMessages", "BulletinLines", "TrackHistory"}) {
    EXPECT_TRUE(Has(lines, table + "\t0\t")) << table;
  }
  for (const auto& l : lines) {
    ASSERT_FALSE(l.empty());
    EXPECT_NE(l.back(), ' ') << l;
  }
}

}  // namespace
}  // namespace kivo
