// Two-line element sets dropped beside the element file, as downloaded,
// make stations of their satellites in the real headless program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

TEST(TleFile, DownloadedSetsAreTrackedAndABadOneIsSkipped) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "TLE station"));
  // The ORB file holds no elements, so a satellite station in the dump can only come from the TLE
  // file.
  home.WriteLines("SYSTEM/KIVOKEPS.ORB", {"No AMSAT bulletin this week"});
  home.WriteLines(
      "SYSTEM/KIVOKEPS.TLE",
      {"ISS", "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537", "BADSAT",
       "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2928",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"});
  // The epoch, day 264.5178 of 2008, is 20 September about 12:25 UTC, so the clock starts on that
  // day.
  ASSERT_EQ(home.Run({"--clock", "2008-09-20T08:00:00", "--run-seconds", "120", "--keys",
                      "{Wait 1}", "--dump-state", home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  bool iss = false;
  for (const std::string& row : dump.Rows("StationRecord")) {
    EXPECT_NE(row.rfind("BADSAT", 0), 0u) << row;
    // Calls fill nine columns, so "ISS" needs six blanks after it to match exactly.
    if (row.rfind("ISS      ", 0) == 0) {
      iss = true;
      EXPECT_NE(row.find("/A=999999"), std::string::npos) << row;
    }
  }
  EXPECT_TRUE(iss) << "the downloaded set is shown as a station";
}

}  // namespace
}  // namespace kivo
