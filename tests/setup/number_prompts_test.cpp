/*
 * Checks the numeric prompts from the parser up. NumberText accepts or rejects a typed text as a
 * whole, IsBaudRate matches a speed against a fixed set, and AskNumber adds a range and the
 * repeated question. The last is run with queued keys and a starting value, so that a kept value
 * can be told from a typed one.
 */
#include "setup/number_prompts.h"

#include <gtest/gtest.h>

#include "support/test_station.h"

namespace kivo {
namespace {

// Blanks around a number are allowed but none inside it. Exponents are refused, so "1e3" is no
// number here.
TEST(NumberText, OnlyAWholeNumberReads) {
  const struct {
    const char* typed;
    bool number;
    float value;
  } kCases[] = {
      {"12", true, 12},
      {" -5 ", true, -5},
      {"+3.5", true, 3.5f},
      {".5", true, 0.5f},
      {"5.", true, 5},
      {"-0.25", true, -0.25f},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"EST", false, 0},
      {"12abc", false, 0},
      {"9600x", false, 0},
      {"1e3", false, 0},
      {"5 5", false, 0},
      {"--5", false, 0},
      {"1234567890123", false, 0},
  };
  for (const auto& c : kCases) {
    const auto n = NumberText(c.typed);
    EXPECT_EQ(n.has_value(), c.number) << '"' << c.typed << '"';
    // Reads the value just when one is present, so that a failed expectation above does not go on
    // to use an empty optional.
    if (n && c.number) {
      EXPECT_FLOAT_EQ(*n, c.value) << c.typed;
    }
  }
}

TEST(IsBaudRate, TheRatesAPortRunsAt) {
  for (const char* rate :
       {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}) {
    EXPECT_TRUE(IsBaudRate(rate)) << rate;
  }
  // The text must match exactly: "09600" and "9600.0" are refused although they equal 9600.
  for (const char* typed :
       {"", "0", "110", "4801", "9600x", "09600", "230400", "-9600", "9600.0"}) {
    EXPECT_FALSE(IsBaudRate(typed)) << typed;
  }
}

// A refused number says why on the prompt row, beeps, and asks again; Enter
// then keeps the value it had.
TEST(AskNumber, RefusesUntilInRangeOrEnter) {
  // In the second row 100 is above the limit of 99 and abc is no number, giving two beeps before 7
  // is taken. In the third, 4 is below 5; Enter then returns false and leaves 20.
  const struct {
    const char* keys;
    bool taken;
    float value;
    int beeps;
  } kCases[] = {
      {"7{Enter}", true, 7, 0},
      {"100{Enter}abc{Enter}7{Enter}", true, 7, 2},
      {"4{Enter}{Enter}", false, 20, 1},
      {"{Enter}", false, 20, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TestStation t;
    float value = 20;
    ASSERT_TRUE(t.keys.Type(c.keys));
    EXPECT_EQ(AskNumber(t.state, t.platform, "Speed in WPM", value, 5, 99, "SPEED"), c.taken);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(t.speaker.tones().size(), static_cast<std::size_t>(c.beeps));
  }
}

}  // namespace
}  // namespace kivo
