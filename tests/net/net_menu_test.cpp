/*
 * Drives NetMenu with typed keys and checks the settings and credentials it leaves behind. Each
 * call of Menu queues one key text and runs the menu once: the first letter picks the entry and
 * the rest answers its prompts. Several calls on the same station build on each other's results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "net/net_link.h"
#include "net_fixture.h"

namespace kivo {
namespace {

using namespace test;  // NetStation

void Menu(NetStation& t, const char* keys) {
  // A failed ASSERT returns only from this helper, so the menu is not run but the calling test
  // goes on.
  ASSERT_TRUE(t.keys.Type(keys));
  NetMenu(t.state, t.platform);
}

TEST(NetMenu, TransmitPeriodHasAFifteenSecondMinimum) {
  const struct {
    const char* keys;
    float period;
  } kCases[] = {{"T5{Enter}", 15}, {"T45{Enter}", 45}, {"T{Enter}", 30}, {"Tx{Enter}", 15}};
  // 5 is raised to 15, an empty entry keeps the 30 already set, and "x", which is no number, also
  // ends at the minimum.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    NetStation t;
    Menu(t, c.keys);
    EXPECT_EQ(t.state.settings.serverPeriod, c.period);
  }
}

TEST(NetMenu, StringsFeedAndIgnore) {
  NetStation t;
  Menu(t, "Ctelnet rotate.aprs2.net 14580{Enter}");
  Menu(t, "Datdt5551234{Enter}");
  Menu(t, "LMy Login{Enter}");
  Menu(t, "F");
  Menu(t, "I");
  const Settings& s = t.state.settings;
  // Connect and dial strings are stored in capitals, while the login text keeps its case.
  EXPECT_EQ(s.savedPaths[3], "TELNET ROTATE.APRS2.NET 14580");
  EXPECT_EQ(s.savedPaths[1], "ATDT5551234");
  EXPECT_EQ(s.savedPaths[2], "My Login");
  EXPECT_EQ(s.netFeed, -1);
  EXPECT_EQ(s.netIgnore, -1);
  // Unlike the empty period entry, an empty login text erases the stored row.
  Menu(t, "L{Enter}");
  EXPECT_EQ(s.savedPaths[2], "");
}

TEST(NetMenu, ServerModeNeedsAYesAndLeavesWithoutAsking) {
  const struct {
    const char* keys;
    int serverMode;
  } kCases[] = {{"Sy", -1}, {"SY", -1}, {"Sn", 0}, {"S{Enter}", 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    NetStation t;
    Menu(t, c.keys);
    EXPECT_EQ(t.state.settings.serverMode, c.serverMode);
  }
  NetStation t;
  t.state.settings.serverMode = -1;
  Menu(t, "Sy");  // switching off asks nothing: the "y" stays unread
  EXPECT_EQ(t.state.settings.serverMode, 0);
  EXPECT_TRUE(t.keys.Poll().has_value());
}

TEST(NetMenu, PassCodeAndFilterAreEnteredAndKeptOwnerOnly) {
  NetStation t;
  Menu(t, "PP24680{Enter}");
  Menu(t, "PFr/39.0/-77.0/100{Enter}");
  EXPECT_EQ(t.state.net.passCode, "24680");
  EXPECT_EQ(t.state.net.serverFilter, "r/39.0/-77.0/100");
  struct stat info {};
  ASSERT_EQ(stat(t.HostPath(kNetLoginFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  State fresh;
  LoadNetCredentials(fresh, t.platform);
  EXPECT_EQ(fresh.net.passCode, "24680");
  EXPECT_EQ(fresh.net.serverFilter, "r/39.0/-77.0/100");

  // A pass code with words after it is refused; "-" clears the filter.
  Menu(t, "PP1 filter x{Enter}");
  EXPECT_EQ(t.state.net.passCode, "24680");
  Menu(t, "PF-{Enter}");
  EXPECT_EQ(t.state.net.serverFilter, "");
  EXPECT_EQ(LoginLine(t.state), "user K1ABCD pass 24680 vers KIVOnet K01");
}

}  // namespace
}  // namespace kivo
