// A station hooked from the browser, as the hook key hooks the one under the cursor.
#include "station/console_hook.h"

#include <gtest/gtest.h>

#include "integration/headless_home.h"
#include "platform/web/console_queue.h"
#include "setup/config_file.h"
#include "station/console_orders.h"
#include "support/test_station.h"

namespace kivo {
namespace {

struct ConsoleHook : testing::Test {
  test::TestStation t;
  State& st = t.state;

  void SetUp() override {
    ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(true, "Desk")),
                                 Files::Write::kReplace),
              0);
    bool fed = false;
    t.host.SetTickHook([&] {
      if (!fed && t.clock.Elapsed() > 20) {
        t.serial.Feed(1, "W1BBB>APRS,WIDE1-1:!4220.00N/07104.00W>090/025Rolling\r");
        fed = true;
      }
    });
    t.keys.Type("{Wait 1}");
    ASSERT_EQ(t.RunFor(30), 0);
    t.host.SetTickHook({});
  }
  int RowOf(std::string_view call) const {
    for (int r = 1; r <= st.tables.stationCount; ++r)
      if (st.tables.stationRecord[static_cast<std::size_t>(r)].Get(rec::kCall) == call) return r;
    return -1;
  }
};

TEST_F(ConsoleHook, TheAskedStationIsHookedAndStaysHookedWhenAskedAgain) {
  const int row = RowOf("W1BBB    ");
  ASSERT_GT(row, 0);
  ASSERT_EQ(st.screen.currentPage, "MAP");
  st.settings.centerLat = 41;  // the view elsewhere
  const ConsoleQueue::Reply hooked = CarryOutOrder(st, t.platform, HookOrder("w1bbb"));
  EXPECT_EQ(hooked.status, 200);
  EXPECT_EQ(hooked.body, "{\"hooked\":\"W1BBB\"}\n");
  EXPECT_EQ(st.tables.selectedStation, row);
  EXPECT_NEAR(st.settings.centerLat, 42 + 20.0 / 60, 1e-4) << "the view went to it";
  EXPECT_NEAR(st.view.cursorLat, 42 + 20.0 / 60, 1e-4);
  EXPECT_NEAR(st.view.cursorLon, 71 + 4.0 / 60, 1e-4);
  // Unlike the hook key, asking again does not let it go.
  EXPECT_EQ(CarryOutOrder(st, t.platform, HookOrder("W1BBB")).status, 200);
  EXPECT_EQ(st.tables.selectedStation, row);
  // A call no row holds changes nothing.
  EXPECT_EQ(CarryOutOrder(st, t.platform, HookOrder("N0NE")).status, 404);
  EXPECT_FALSE(HookStation(st, t.platform, "N0NE"));
  EXPECT_FALSE(HookStation(st, t.platform, ""));
  EXPECT_FALSE(HookStation(st, t.platform, "W1BBB-1234567"));
  EXPECT_EQ(st.tables.selectedStation, row);

  // On a text page the station is selected for the hooked-station commands, the page stays.
  st.screen.currentPage = "LSL";
  EXPECT_TRUE(HookStation(st, t.platform, "K1KIV"));
  EXPECT_EQ(st.tables.selectedStation, 0);
  EXPECT_EQ(st.screen.currentPage, "LSL");
}

}  // namespace
}  // namespace kivo
