// The own radio path saved in the configuration is the one the TNC is given
// at start-up, so a restart does not fall back to the old default.
#include <gtest/gtest.h>

#include <string>

#include "headless_home.h"

namespace kivo {
namespace {

TEST(OwnPath, TheSavedPathReachesTheTncAfterARestart) {
  const struct {
    const char* what;
    const char* saved;
    const char* sent;
  } kPaths[] = {
      {"today's path", " VIA WIDE1-1,WIDE2-1", "VIA WIDE1-1,WIDE2-1"},
      {"one hop", " VIA WIDE2-1", "VIA WIDE2-1"},
      {"an HF station's empty path keeps the default", "", "VIA RELAY,WIDE"},
  };
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.what);
    test::HeadlessHome home;
    home.WriteLines("LOGS/QUIET.TXT", {});
    home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
    ConfigImage image = test::BostonStation(true, "Path kept");
    image.settings.digiPath = c.saved;
    home.WriteConfig(image);
    ASSERT_EQ(home.Run({"--run-seconds", "5", "--dump-state", home.File("dump.txt")}), 0);
    std::string unproto;
    for (const std::string& line : test::SplitLines(home.Read("LOGS/TX.TXT"))) {
      if (line.rfind("UN", 0) == 0) unproto = line;
    }
    ASSERT_FALSE(unproto.empty()) << home.Read("LOGS/TX.TXT");
    EXPECT_NE(unproto.find(c.sent), std::string::npos) << unproto;
    const test::StateDump dump(home.Read("dump.txt"));
    EXPECT_EQ(dump.values.at("DigiPath"), c.saved);
  }
}

}  // namespace
}  // namespace kivo
