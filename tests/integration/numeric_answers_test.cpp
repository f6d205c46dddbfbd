// The numbers a new station is asked for at set-up, and the SETUP and
// CONTROLS menus' numbers, typed wrong first: each wrong answer is refused on
// the prompt row and asked again, and only the right one is kept and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "headless_home.h"
#include "support/png_text.h"

namespace kivo {
namespace {

// The settings the next start reads from the saved configuration.
test::StateDump NextStart(const test::HeadlessHome& home) {
  EXPECT_EQ(home.Run({"--run-seconds", "3", "--dump-state", home.File("next.txt")}), 0);
  return test::StateDump(home.Read("next.txt"));
}

TEST(NumericAnswers, ANewStationKeepsOnlyTheAnswersInRange) {
  test::HeadlessHome home;
  const std::string keys = "{Wait 1}" + test::PastTheFirstRunText(home) +
                           "K1ABC{Enter}"
                           "71"                                      // TNC port: 7 refused
                           "11234{Enter}9600x{Enter}9600{Enter}"     // TNC baud: two refused
                           "{Enter}{Enter}{Enter}"                   // band, model, dual
                           "L"                                       // local clock
                           "15{Enter}-13{Enter}EST{Enter}-6{Enter}"  // zone: three refused
                           "92"                                      // telnet port: 9 refused
                           "2300000{Enter}19200{Enter}"              // telnet baud: one refused
                           "{Enter}{Enter}"                          // no position yet
                           "{Wait 3}{Esc}"  // from the internet port's terminal to the map
                           "{Wait 2}{Alt-S}S{Enter}{Wait 3}";
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "40", "--dump-state", home.File("dump.txt")}), 0);
  // What the run kept, and what was saved for the next start to read.
  for (const test::StateDump& dump : {test::StateDump(home.Read("dump.txt")), NextStart(home)}) {
    EXPECT_EQ(dump.values.at("MyCall"), "K1ABC");
    EXPECT_EQ(dump.values.at("TncPortName"), "COM1:");
    EXPECT_EQ(dump.values.at("TncBaud"), "9600");
    EXPECT_EQ(dump.values.at("ClockIsZulu"), "0");
    EXPECT_EQ(dump.values.at("TimeZone"), "-6");
    EXPECT_EQ(dump.values.at("TelnetPortName"), "COM2:");
    EXPECT_EQ(dump.values.at("TelnetBaud"), "19200");
  }
}

TEST(NumericAnswers, TheRefusalIsSaidOnThePromptRowWhileTheQuestionIsAskedAgain) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  const std::string shot = home.File("zone.png");
  const std::string keys = "{Wait 1}" + test::PastTheFirstRunText(home) + "K1ABC{Enter}NL15{Enter}";
  ASSERT_EQ(home.Run({"--keys", keys, "--run-seconds", "8", "--screenshot-at", "6:" + shot}), 0);
  EXPECT_TRUE(test::PngShows(shot, 42, 1,
                             "BAD TIME ZONE 15! Type a number from -12 to 14 (ENTER keeps 0)"));
  EXPECT_TRUE(test::PngShows(shot, 41, 1, " Enter Time Zone (-5 if EST, -8 if PST etc)"));
}

// A configured station: SETUP Other Zone and CONTROLS Cw Setspeed.
TEST(NumericAnswers, TheMenusKeepOnlyTheAnswersInRange) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Harbour watch"));
  const std::string keys =
      "{Wait 1}{Alt-S}OZ15{Enter}abc{Enter}-3.5{Enter}"  // zone: two refused
      "{Wait 1}CCS0{Enter}100{Enter}25{Enter}"           // Morse speed: two refused
      "{Wait 1}{Alt-S}S{Enter}{Wait 3}";
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "20", "--dump-state", home.File("dump.txt")}), 0);
  for (const test::StateDump& dump : {test::StateDump(home.Read("dump.txt")), NextStart(home)}) {
    EXPECT_EQ(dump.values.at("TimeZone"), "-3.5");
    EXPECT_EQ(dump.values.at("CwSpeed"), "25");
  }
}

// The call sign and the band at the first start: what the TNC cannot take is
// said and asked again, and only a good answer is kept.
TEST(NumericAnswers, ANewStationsCallAndBandAreChecked) {
  test::HeadlessHome home;
  const std::string keys =
      "{Wait 1}" + test::PastTheFirstRunText(home) +
      "k1abc 9{Enter}K1ABC-99{Enter}!!@@##{Enter}k1abc-9{Enter}"  // 3 refused
      "1{Enter}"                                                  // TNC port, baud
      "zzH"                                                       // band: two refused
      "{Enter}{Enter}{Enter}{Enter}{Enter}"  // model, dual, clock, zone, telnet
      "{Enter}{Enter}";                      // no position yet
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "30", "--dump-state", home.File("dump.txt")}), 0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("MyCall"), "K1ABC-9");
  EXPECT_EQ(dump.values.at("HfBand"), "-1");
}

TEST(NumericAnswers, ABadCallSignIsSaidOnThePromptRow) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  const std::string shot = home.File("call.png");
  const std::string keys = "{Wait 1}" + test::PastTheFirstRunText(home) + "K1ABC-99{Enter}";
  ASSERT_EQ(home.Run({"--keys", keys, "--run-seconds", "8", "--screenshot-at", "6:" + shot}), 0);
  EXPECT_TRUE(test::PngShows(shot, 42, 1,
                             "BAD CALL K1ABC-99! The SSID after the - is 0 to 15, e.g. K1ABC-9"));
  EXPECT_TRUE(test::PngShows(shot, 41, 1, " Enter your radio CALLSIGN"));
}

// SmartBeaconing's speeds: one no vehicle goes is refused, and a fast speed
// not above the slow one is said and asked again.
TEST(NumericAnswers, SmartBeaconingSpeedsAreChecked) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Harbour watch"));
  const std::string keys =
      "{Wait 1}{Alt-S}OS"
      "10{Enter}{Enter}"                      // slow speed, rate
      "99999{Enter}8{Enter}{Enter}50{Enter}"  // fast speed: out of range, below slow, kept, taken
      "{Enter}{Enter}{Enter}{Enter}{Wait 2}";
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "20", "--dump-state", home.File("dump.txt")}), 0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("SmartBeacon"), "-1");
  EXPECT_EQ(dump.values.at("SbSlowSpeed"), "10");
  EXPECT_EQ(dump.values.at("SbFastSpeed"), "50");
}

// A port map line for a port the station does not have is said at start.
TEST(NumericAnswers, APortMapLineForNoPortIsSaid) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Harbour watch"));
  home.Write("SYSTEM/PORTS.SYS", "COM1: SIM\nCOM2: NET\nCOM5: /dev/ttyUSB0\n");
  testing::internal::CaptureStderr();
  const int rc = home.Run({"--run-seconds", "1"});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 0);
  EXPECT_NE(said.find("line 3 of the port map names COM5, which is no port of the station"),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace kivo
