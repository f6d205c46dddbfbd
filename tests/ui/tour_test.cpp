// A headless station that hears a few packets, then an operator who visits
// every page and the main menus; each screen is kept as a golden image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/subsystems.h"
#include "gfx/screen.h"
#include "setup/config_file.h"
#include "support/golden.h"
#include "support/test_station.h"

namespace kivo {
namespace {

constexpr double kStepSec = 4;

struct Stop {
  const char* keys;
  const char* golden;  // "" for a step without a picture
};

// Keys of one stop are typed at its start; the picture is taken just before the next.
const Stop kTour[] = {
    {"{Wait 8}", ""},  // the packets arrive; the message to us opens the READ page
    {" ", "ui/tour-map"},
    {"P", "ui/tour-positions"},
    {"H", "ui/tour-heard"},
    {"D", "ui/tour-digis"},
    {"L", "ui/tour-status"},
    {"A", "ui/tour-all"},
    {"B", "ui/tour-bulletins"},
    {"T", "ui/tour-mail"},
    {"V", "ui/tour-view"},
    {"R", "ui/tour-read"},
    {"{F1}H", "ui/tour-help-page1"},
    {"{PgDn}{PgDn}{PgDn}q", "ui/tour-help-card"},
    {" F", "ui/tour-menu-file"},
    {"{Enter} O", "ui/tour-menu-operations"},
    {"{Enter} J", "ui/tour-menu-just"},
    {"{Enter} I", "ui/tour-menu-inputs"},
    {"{Enter} ?", "ui/tour-menu-help"},
    {"{Enter}Q{Esc}", ""},
};

void WriteConfig(test::TestStation& t) {
  ConfigImage image;
  image.settings.myCall = "K1KIV    ";
  image.settings.tncPresent = -1;
  image.settings.centerLat = 42.35f;
  image.settings.centerLon = 71.06f;
  image.settings.mapRange = 64;
  image.ownRecord = "K1KIV     =010000z4221.00N/07103.60W-KIVO tour station";
  image.ownStatus = "K1KIV    ";
  std::vector<std::string> lines = FormatConfig(image);
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", lines, Files::Write::kReplace), 0);
}

TEST(Tour, EveryPageAndMenuAfterAFewPackets) {
  test::TestStation t;
  WriteConfig(t);
  InstallSubsystems(t.state);

  // Steps left in the script when each stop begins.
  std::string script = "{Wait 3}";
  std::vector<std::size_t> stopSteps;
  for (const Stop& s : kTour) {
    std::string part =
        std::string(s.keys) + "{Wait " + std::to_string(static_cast<int>(kStepSec)) + "}";
    std::vector<KeyStep> steps;
    std::string why;
    ASSERT_TRUE(ParseKeyScript(part, steps, why)) << why;
    stopSteps.push_back(steps.size());
    script += part;
  }
  ASSERT_TRUE(t.keys.Type(script));
  std::vector<std::size_t> leftAtStop(std::size(kTour) + 1, 0);
  for (std::size_t i = std::size(kTour); i-- > 0;) leftAtStop[i] = leftAtStop[i + 1] + stopSteps[i];

  const char* kHeard[] = {
      "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater\r",
      "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike\r",
      "KB1WX>APRS,TCPIP*:@011200z4220.50N/07105.00W_180/005g010t045r000p000P000h80b10150\r",
      "N1XYZ-9>APRS,W1AW*:>On the way home\r",
      "W1AW>APRS,WIDE2-1::BLN1     :Club meeting Friday 7 pm at the station\r",
      "KB1WX>APRS::K1KIV    :Hello from the weather desk{01\r",
  };
  // A stop's picture is the screen just before the next stop's first key.
  std::vector<gfx::Screen> shots;
  gfx::Screen previous = t.screen;
  std::size_t fed = 0;
  std::size_t next = 1;
  t.host.SetTickHook([&] {
    const std::size_t left = t.keys.pending();
    // One line a tick, as a TNC would send them.
    if (fed < std::size(kHeard) && left < leftAtStop[0]) t.serial.Feed(1, kHeard[fed++]);
    while (next <= std::size(kTour) && left < leftAtStop[next] + (next == std::size(kTour))) {
      shots.push_back(previous);
      ++next;
    }
    previous = t.screen;
  });
  t.host.SetRunSeconds(200);
  RunStation(t.state, t.platform, {});

  ASSERT_GE(shots.size(), std::size(kTour) - 1);
  for (std::size_t i = 0; i < std::size(kTour); ++i) {
    if (kTour[i].golden[0] == '\0' || i >= shots.size()) continue;
    SCOPED_TRACE(kTour[i].golden);
    const gfx::Screen& s = shots[i];
    EXPECT_TRUE(
        test::MatchesGolden(s, kTour[i].golden, 0, 0, gfx::kWidth, s.height(), s.visiblePage()));
  }
  EXPECT_GE(t.state.tables.stationCount, 3);
}

}  // namespace
}  // namespace kivo
