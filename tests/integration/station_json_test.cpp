// The station table as the web console's JSON gives it: a comment whole when
// the report had no course and speed, PHG digits no speed, and the tracked
// satellites marked as what they are.
#include <gtest/gtest.h>

#include <string>

#include "headless_home.h"
#include "station/web_snapshot.h"

namespace kivo {
namespace {

TEST(StationJson, CommentsCourseSpeedAndSatellitesAsHeard) {
  test::TestStation t;
  ASSERT_EQ(
      t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(true, "Json station")),
                         Files::Write::kReplace),
      0);
  // Heard once the TNC is up.
  bool fed = false;
  t.host.SetTickHook([&] {
    if (fed || t.clock.Elapsed() < 10) return;
    fed = true;
    t.serial.Feed(1,
                  "W1ABC>APRS,WIDE2-1:!4903.50N/07201.75W-Internet station 1\r"
                  "K3DIGI>APRS:!3854.00N/07702.00W#PHG4600 Demo digi\r"
                  "K1MOV>APRS:!4203.50N/07101.75W>090/010Moving along\r");
  });
  t.keys.Type("{Wait 1}");
  ASSERT_EQ(t.RunFor(20), 0);
  t.host.SetTickHook({});
  const std::string json = StationsJson(t.state);
  const struct {
    const char* what;
    const char* text;
  } kExpected[] = {
      {"the whole comment",
       "\"call\":\"W1ABC\",\"symbol\":\"/-\",\"course\":null,\"speed\":null,"
       "\"comment\":\"Internet station 1\""},
      {"PHG is no speed",
       "\"call\":\"K3DIGI\",\"symbol\":\"/#\",\"course\":null,\"speed\":null,"
       "\"comment\":\"PHG4600 Demo digi\""},
      {"course and speed", "\"course\":90,\"speed\":10,\"comment\":\"Moving along\""},
      {"a station is no satellite", "\"comment\":\"Moving along\",\"heard\":"},
  };
  for (const auto& e : kExpected) {
    SCOPED_TRACE(e.what);
    EXPECT_NE(json.find(e.text), std::string::npos) << json;
  }
  const std::size_t mover = json.find("\"call\":\"K1MOV\"");
  ASSERT_NE(mover, std::string::npos);
  EXPECT_EQ(json.find("\"satellite\":false", mover), json.find("\"satellite\"", mover));
  // The station tracks the satellites of its element sets.
  const std::size_t sat = json.find("\"satellite\":true");
  ASSERT_NE(sat, std::string::npos) << json;
  EXPECT_NE(StationsGeoJson(t.state).find("\"satellite\":true"), std::string::npos);
}

}  // namespace
}  // namespace kivo
