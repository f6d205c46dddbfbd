#include "core/morse.h"

#include <gtest/gtest.h>

#include "tx_fixture.h"

namespace kivo {
namespace {

constexpr double kUnit20 = 0.75;  // ticks per unit at 20 words per minute

std::vector<CwTone> Expect(std::initializer_list<CwTone> tones) {
  return tones;
}

TEST(Morse, ElementsAndGaps) {
  const double u = kUnit20;
  const struct {
    const char* text;
    std::vector<CwTone> tones;
  } kCases[] = {
      {"E", Expect({{800, u}, {0, u}, {0, 3 * u}})},
      {"e", Expect({{800, u}, {0, u}, {0, 3 * u}})},
      {"0", Expect({{800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {0, 3 * u}})},
      // A blank is three silent elements: a word gap.
      {" ", Expect({{0, 3 * u}, {0, u}, {0, 3 * u}, {0, u}, {0, 3 * u}, {0, u}, {0, 3 * u}})},
      // "." ends at its own elements (.-.-.-), not running into ",".
      {".", Expect({{800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {0, 3 * u}})},
      {"/", Expect({{800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {0, 3 * u}})},
      {"#", {}},  // no code: nothing
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CwTones(c.text, 20), c.tones);
  }
}

TEST(Morse, SpeedBelowFiveCountsAsFive) {
  EXPECT_DOUBLE_EQ(CwTones("E", 1)[0].ticks, 3);
  EXPECT_DOUBLE_EQ(CwTones("E", 5)[0].ticks, 3);
  EXPECT_DOUBLE_EQ(CwTones("E", 10)[0].ticks, 1.5);
}

TEST(Morse, SendCwPlaysAndWaitsUntilDone) {
  test::TxStation s;
  const double start = s.t.clock.Elapsed();
  SendCw(s.st, s.p, "R");  // .-. and the gaps: 11 units
  std::vector<ToneRecord> tones = s.t.speaker.tones();
  double ticks = 0;
  for (const auto& t : tones) ticks += t.durationTicks;
  ASSERT_EQ(tones.size(), 7u);
  EXPECT_DOUBLE_EQ(tones[0].frequencyHz, 800);
  EXPECT_DOUBLE_EQ(ticks, 11 * kUnit20);
  EXPECT_GE(s.t.clock.Elapsed() - start, ticks / kTicksPerSecond);
  EXPECT_LT(s.t.clock.Elapsed() - start, ticks / kTicksPerSecond + 0.2);
}

TEST(Morse, SilentWhenAsked) {
  const struct {
    const char* why;
    void (*set)(State&, double now);
  } kCases[] = {
      {"text screen", [](State& st, double) { st.screen.textScreen = true; }},
      {"quiet beeps", [](State& st, double) { st.settings.quietBeeps = -1; }},
      {"internet just started",
       [](State& st, double now) {
         st.tables.fastAddSet = true;
         st.tables.fastAddStart = now - 99;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    test::TxStation s;
    c.set(s.st, s.Now());
    SendCw(s.st, s.p, "EH");
    EXPECT_TRUE(s.t.speaker.tones().empty());
  }
  test::TxStation s;
  s.st.tables.fastAddSet = true;
  s.st.tables.fastAddStart = s.Now() - 101;
  SendCw(s.st, s.p, "EH");
  EXPECT_FALSE(s.t.speaker.tones().empty());
}

}  // namespace
}  // namespace kivo
