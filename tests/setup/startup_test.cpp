#include <gtest/gtest.h>

#include "setup/config_file.h"
#include "setup/first_run.h"
#include "station/station.h"
#include "support/test_station.h"

namespace kivo {
namespace {

int FirstRunWaits(test::TestStation& t) {
  std::vector<std::string> lines;
  t.files.ReadLines(kFirstRunFile, lines);
  int waits = 0;
  for (const std::string& l : lines) waits += l.rfind("+2", 0) == 0 ? 1 : 0;
  return waits;
}

// A whole start-up: no file, the first-run text, the questions; SAVE; then a
// second start that asks nothing.
TEST(StartUp, FirstRunThenSavedConfigurationOnTheNextStart) {
  test::TestStation first;
  // Keys typed before start-up are thrown away; a script waits a moment first.
  std::string keys = "{Wait 1}";
  for (int i = 0; i < FirstRunWaits(first); ++i) keys += "{Enter}";
  keys += "K1KIV{Enter}N{Enter}{Enter}{Enter}";
  ASSERT_TRUE(first.keys.Type(keys));
  first.host.SetRunSeconds(20);
  RunStation(first.state, first.platform, {});
  EXPECT_TRUE(first.state.setup.setupJustRan);
  EXPECT_EQ(first.state.settings.myCall, "K1KIV    ");
  EXPECT_FALSE(first.keys.Poll().has_value());
  first.host.SetRunSeconds(-1);
  ASSERT_TRUE(first.keys.Type("{Enter}"));
  SaveConfig(first.state, first.platform);
  ASSERT_TRUE(first.files.Exists("\\CFIGkeps.KIV"));

  test::TestStation second(first.home());
  second.host.SetRunSeconds(20);
  RunStation(second.state, second.platform, {});
  EXPECT_FALSE(second.state.setup.setupJustRan);
  EXPECT_EQ(second.state.settings.myCall, "K1KIV    ");
  EXPECT_EQ(second.state.settings.tncPresent, 0);
}

}  // namespace
}  // namespace kivo
