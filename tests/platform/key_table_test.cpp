/*
 * Follows a key from its name to what the station reads. Names and modifier sets become a Key of
 * an ascii and a scan part, a script string becomes a list of keys and pauses, and
 * ScriptedKeyboard hands that list out one key per Poll. Extended keys have ascii 0 and are told
 * apart by scan alone. Pauses run on a FakeClock, so no real time passes and a pause ends only
 * when the test advances the clock.
 */
#include "platform/key_table.h"

#include <gtest/gtest.h>

#include "platform/headless/fake_clock.h"
#include "platform/headless/scripted_keyboard.h"

namespace kivo {
namespace {

TEST(KeyTable, NamedKeysGiveThePcKeyTexts) {
  // Ctrl and Alt keep the scan code of the letter and change only the ascii part: Ctrl-C is {3,
  // 46}, Alt-C is {0, 46}. The row in small letters shows that case does not matter in a name.
  const struct {
    const char* name;
    Key key;
  } kCases[] = {
      {"Enter", {13, 28}},      {"Esc", {27, 1}},        {"Bksp", {8, 14}},
      {"Tab", {9, 15}},         {"Shift-Tab", {0, 15}},  {"F1", {0, 59}},
      {"F10", {0, 68}},         {"F11", {0, 133}},       {"F12", {0, 134}},
      {"Shift-F1", {0, 84}},    {"Ctrl-F1", {0, 94}},    {"Alt-F1", {0, 104}},
      {"Up", {0, 72}},          {"Down", {0, 80}},       {"Left", {0, 75}},
      {"Right", {0, 77}},       {"Home", {0, 71}},       {"End", {0, 79}},
      {"PgUp", {0, 73}},        {"PgDn", {0, 81}},       {"Ins", {0, 82}},
      {"Del", {0, 83}},         {"Ctrl-PgUp", {0, 132}}, {"Ctrl-PgDn", {0, 118}},
      {"Ctrl-Home", {0, 119}},  {"Ctrl-End", {0, 117}},  {"Ctrl-Left", {0, 115}},
      {"Ctrl-Right", {0, 116}}, {"Alt-A", {0, 30}},      {"Alt-C", {0, 46}},
      {"Alt-X", {0, 45}},       {"Alt-Q", {0, 16}},      {"Alt-M", {0, 50}},
      {"Alt-Z", {0, 44}},       {"Alt-1", {0, 120}},     {"Alt-0", {0, 129}},
      {"Ctrl-A", {1, 30}},      {"Ctrl-C", {3, 46}},     {"Ctrl-Z", {26, 44}},
      {"ctrl-pgup", {0, 132}},  {"Space", {32, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<Key> k = KeyFromName(c.name);
    // Stops here on an unknown name, since the next lines read through the optional.
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->ascii, c.key.ascii);
    EXPECT_EQ(k->scan, c.key.scan);
  }
}

TEST(KeyTable, TextKeysAndUnknownNamesAreNotExtendedKeys) {
  // "Ctrl-" is a modifier with no key after it, and the empty name must be refused too, not read
  // past its end.
  for (const char* name : {"A", "7", "Hyper-X", "F13", "", "Ctrl-"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KeyFromName(name).has_value());
  }
  // Plain and shifted letters come as text, not through the key table.
  EXPECT_FALSE(TranslateKey(KeyId::kA, {}).has_value());
  EXPECT_FALSE(TranslateKey(KeyId::kA, {.shift = true}).has_value());
  EXPECT_EQ(TranslateKey(KeyId::kA, {.ctrl = true}), (Key{1, 30}));
  // Alt wins over Ctrl: the scan code stays 30 but the ascii part falls from 1 to 0.
  EXPECT_EQ(TranslateKey(KeyId::kA, {.ctrl = true, .alt = true}), (Key{0, 30}));
}

TEST(KeyTable, ExtendedKeyTextIsZeroThenScanCode) {
  // The length has to be given, because a string built from the bare literal would end at its
  // leading zero byte. The semicolon is character 59, the scan code of F1.
  EXPECT_EQ(KeyText(*KeyFromName("F1")), std::string("\0;", 2));
  EXPECT_EQ(KeyText(*KeyFromName("Enter")), "\r");
}

TEST(KeyScript, NotationBecomesKeysAndPauses) {
  std::vector<KeyStep> steps;
  std::string why;
  // The braces in the middle give two steps, a literal open brace and a literal close brace, which
  // makes six steps in all.
  ASSERT_TRUE(ParseKeyScript("a{Enter}{{}{Wait 2.5}{Alt-X}", steps, why)) << why;
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].key, PrintableKey('a'));
  EXPECT_EQ(steps[1].key, (Key{13, 28}));
  EXPECT_EQ(steps[2].key, PrintableKey('{'));
  EXPECT_EQ(steps[3].key, PrintableKey('}'));
  EXPECT_DOUBLE_EQ(steps[4].waitSec, 2.5);
  EXPECT_EQ(steps[5].key, (Key{0, 45}));
}

TEST(KeyScript, BadNotationIsRefusedWithAReason) {
  // A group that is not closed, an unknown key name, and waits whose number is absent, not a
  // number or negative.
  for (const char* text : {"{Enter", "{Bogus}", "{Wait}", "{Wait x}", "{Wait -1}"}) {
    SCOPED_TRACE(text);
    std::vector<KeyStep> steps;
    std::string why;
    EXPECT_FALSE(ParseKeyScript(text, steps, why));
    EXPECT_FALSE(why.empty());
    // A refused script leaves no steps, so a caller cannot play half of it by mistake.
    EXPECT_TRUE(steps.empty());
  }
}

TEST(ScriptedKeyboard, OneKeyPerReadAndPausesFollowTheClock) {
  FakeClock clock;
  ScriptedKeyboard keys(clock);
  ASSERT_TRUE(keys.Type("x{Wait 1}y"));
  EXPECT_EQ(keys.Poll(), PrintableKey('x'));
  EXPECT_FALSE(keys.Poll().has_value());
  // Two advances of 0.5 s make up the wait of 1 s: after the first the key is still held back,
  // after the second it is due, the exact end included.
  clock.Advance(0.5);
  EXPECT_FALSE(keys.Poll().has_value());
  clock.Advance(0.5);
  keys.Flush();  // the script's keys are not typed yet, so nothing is lost
  EXPECT_EQ(keys.Poll(), PrintableKey('y'));
  EXPECT_FALSE(keys.Poll().has_value());
}

TEST(ScriptedKeyboard, MouseStepsMoveTheMouseWhenReached) {
  FakeClock clock;
  HeadlessMouse mouse;
  ScriptedKeyboard keys(clock, &mouse);
  std::string why;
  ASSERT_TRUE(keys.Type("a{Mouse 320 175 1}{Wait 1}{Mouse 321 176}b", &why)) << why;
  EXPECT_EQ(keys.Poll(), PrintableKey('a'));
  EXPECT_EQ(mouse.Read().buttons, 0);
  // Mouse steps give no key of their own. This poll moves the mouse, meets the wait and returns
  // empty; after the wait a single poll passes the second mouse step and still returns the b.
  EXPECT_FALSE(keys.Poll().has_value());
  EXPECT_EQ(mouse.Read().x, 320);
  EXPECT_EQ(mouse.Read().buttons, 1);
  clock.Advance(1);
  EXPECT_EQ(keys.Poll(), PrintableKey('b'));
  EXPECT_EQ(mouse.Read().x, 321);
  EXPECT_EQ(mouse.Read().y, 176);
  // The second step names no buttons, which releases the one held since the first.
  EXPECT_EQ(mouse.Read().buttons, 0);
  // 700 lies beyond the 640 columns of the screen, and the next script gives an x without a y.
  EXPECT_FALSE(keys.Type("{Mouse 700 0 1}", &why));
  EXPECT_FALSE(keys.Type("{Mouse 1}", &why));
}

}  // namespace
}  // namespace kivo
