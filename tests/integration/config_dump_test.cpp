#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <type_traits>

#include "core/settings_table.h"
#include "integration/headless_home.h"

namespace kivo {
namespace {

// A setting's value as the dump writes it.
std::string Shown(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}
std::string Shown(int v) {
  return std::to_string(v);
}
template <typename T>
std::string Shown(T v) {
  static_assert(std::is_floating_point_v<T>);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// What the station started from a configuration file shows in its dump: every
// setting of the file as the file gave it, the ones it once left out among them.
TEST(ConfigDump, TheDumpShowsEverySettingOfTheFileTheStationStartedWith) {
  test::HeadlessHome home;
  ConfigImage image = test::BostonStation(false, "Config dump");
  Settings& s = image.settings;
  s.wxAlarmLimit = 85;
  s.justWx = -1;
  s.satCall = "W0SAT-5";
  s.wxLabelMode = 9;
  s.groupCalls = "CLUB,ARES";
  s.savedPaths[4] = "MT VIA WIDE2-2";
  s.altPaths[1] = AltPath{"MT", 25};
  s.mapPresets[2] = MapPreset{40.5f, 74.25f, 32};
  home.WriteConfig(image);
  ASSERT_EQ(home.Run({"--run-seconds", "0", "--dump-state", home.File("dump.txt")}), 0);
  const test::StateDump dump(home.Read("dump.txt"));

  ForEachSetting(image.settings, [&dump](const SettingInfo& f, const auto& value) {
    if (f.line == 0) return;
    SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.row));
    if (f.row < 0) {
      ASSERT_TRUE(dump.values.count(std::string(f.name)));
      EXPECT_EQ(dump.values.at(std::string(f.name)), Shown(value));
    } else {
      EXPECT_EQ(dump.Row(std::string(f.name), f.row), Shown(value));
    }
  });
  EXPECT_EQ(dump.values.at("WxAlarmLimit"), "85");
  EXPECT_EQ(dump.values.at("SatCall"), "W0SAT-5");
  EXPECT_EQ(dump.Row("SavedPaths", 4), "MT VIA WIDE2-2");
  EXPECT_EQ(dump.Row("MapPresetRange", 7), "32");
}

}  // namespace
}  // namespace kivo
