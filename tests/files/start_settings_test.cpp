/*
 * Runs the station capacity reader over small settings files, each on a fresh test station, and
 * checks both the capacity and the complaint text. A missing setting passes silently, while a bad
 * value is reported.
 */
#include "files/start_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_station.h"

namespace kivo {
namespace {

TEST(StartSettings, StationCapacityLine) {
  const struct {
    const char* name;
    const char* file;  // nullptr: no file at all
    int capacity;
    bool complaint;
  } kCases[] = {
      {"no file", nullptr, 340, false},
      {"an empty file", "", 340, false},
      {"the line", "stations=20000\r\n", 20000, false},
      {"spaces, case and remarks", "; for the feed\n# too\n  Stations =  5000 \n", 5000, false},
      {"other settings are passed over", "colour=3\nstations=800\n", 800, false},
      {"the last line wins", "stations=800\nstations=900\n", 900, false},
      {"too small", "stations=19\n", 340, true},
      {"too large", "stations=20001\n", 340, true},
      {"not a number", "stations=lots\n", 340, true},
      {"a fraction", "stations=400.5\n", 340, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TestStation t;
    if (c.file != nullptr)
      std::ofstream(t.HostPath(kStartSettingsName), std::ios::binary) << c.file;
    // The reader changes this only for a valid value, so 340 doubles as the expected result for
    // absent and refused settings. For example, 20000 is taken but 20001 leaves 340 and fills why.
    int capacity = 340;
    std::string why;
    ReadStationCapacity(t.files, capacity, why);
    EXPECT_EQ(capacity, c.capacity);
    EXPECT_EQ(!why.empty(), c.complaint) << why;
    if (c.complaint) {
      // The complaint has to name the file the operator must correct.
      EXPECT_NE(why.find("KIVO.INI"), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace kivo
