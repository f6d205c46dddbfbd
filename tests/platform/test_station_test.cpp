/*
 * Checks the simulated station that other tests can run on: a temporary home directory plus
 * scripted devices reached through one Platform. A test loads input or reads output on the
 * station's own members while the code under test goes through the platform, which refers to the
 * same objects. Time moves by simulation, and the home directory vanishes with the station.
 */
#include "support/test_station.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/errors.h"

namespace kivo {
namespace {

TEST(TestStation, AFreshHomeIsSeededAndRemovedAfterwards) {
  std::string home;
  {
    test::TestStation t;
    home = t.home();
    EXPECT_TRUE(t.files.Exists("SYSTEM\\PORTS.SYS"));
    ASSERT_EQ(t.files.WriteLines("LOGS\\X.TXT", {"x"}, Files::Write::kReplace), 0);
    EXPECT_EQ(access(t.HostPath("logs\\x.txt").c_str(), R_OK), 0);
    EXPECT_EQ(&t.platform.files, &t.files);
    EXPECT_EQ(&t.platform.serial, &t.serial);
  }
  // The path was copied out because the station is gone here; its destructor has removed the
  // directory.
  EXPECT_NE(access(home.c_str(), F_OK), 0);
}

TEST(TestStation, DevicesAreScriptedAndTimeIsSimulated) {
  test::TestStation t;
  Platform& p = t.platform;
  t.keys.Type("M{F1}");
  EXPECT_EQ(p.keyboard.Poll(), PrintableKey('M'));
  EXPECT_EQ(p.keyboard.Poll(), (Key{0, 59}));
  t.serial.Feed(1, "N0CALL>APRS:>test\r");
  ASSERT_EQ(p.serial.Open(1, "COM1:", 9600), 0);
  EXPECT_EQ(p.serial.Read(1), "N0CALL>APRS:>test\r");
  ASSERT_EQ(p.serial.Write(1, "hello\r"), 0);
  EXPECT_EQ(t.serial.Sent(1), "hello\r");
  const double start = p.clock.Seconds();
  // Each yield advances the clock by 1/18.2 second, so 182 of them make 10 seconds.
  for (int i = 0; i < 182; ++i) p.host.Yield();
  EXPECT_NEAR(p.clock.Seconds() - start, 10.0, 1e-6);
  p.speaker.Tone(1000, 2);
  EXPECT_EQ(t.speaker.tones().size(), 1u);
  EXPECT_EQ(p.printer.PrintLine("line"), 0);
  EXPECT_EQ(t.printer.lines(), std::vector<std::string>{"line"});
  std::string why;
  EXPECT_FALSE(p.shell.Run(why));
  EXPECT_FALSE(why.empty());
}

TEST(TestStation, RunForStopsAfterTheSimulatedTime) {
  test::TestStation t;
  const double start = t.clock.Elapsed();
  t.RunFor(2);
  EXPECT_GE(t.clock.Elapsed() - start, 2.0);
  EXPECT_LT(t.clock.Elapsed() - start, 60.0);
}

}  // namespace
}  // namespace kivo
