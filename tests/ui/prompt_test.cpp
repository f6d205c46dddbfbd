#include "core/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gfx/screen.h"
#include "setup/status_rows.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// Takes a pixel row, not a text row, and one matching pixel is enough. A caller therefore needs a
// colour that nothing else has drawn on that row.
bool RowHasColour(const gfx::Screen& screen, int y, int colour) {
  for (int x = 0; x < gfx::kWidth; ++x) {
    if (screen.Point(x, y) == colour) return true;
  }
  return false;
}

TEST(PromptKey, AnswersWithTheKeyUpperCased) {
  // Extended keys answer with two characters, a zero and a key code. The braces build that
  // two-character string; a plain C string would end at the zero and compare as empty.
  const struct {
    const char* keys;
    std::string answer;
  } kCases[] = {
      {"x", "X"},
      {"{Enter}", ""},
      {"{Esc}", "\x1b"},
      {"{F1}", std::string{'\0', 59}},
      {"{Alt-X}", std::string{'\0', 45}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TestStation t;
    t.keys.Type(c.keys);
    EXPECT_EQ(PromptKey(t.state, t.platform, "XMT WHICH"), c.answer);
    EXPECT_EQ(t.state.screen.lastCommand, c.answer);
  }
}

TEST(PromptKey, TimesOutAfterThirtySecondsAndClearsTheLine) {
  test::TestStation t;
  const double start = t.clock.Seconds();
  bool framedWhileWaiting = false;
  const int bottomY = 24 * 14;  // the bottom row's frame
  // The frame is gone again when PromptKey returns, so it can only be seen from inside the wait.
  t.host.SetTickHook([&] {
    if (RowHasColour(t.screen, bottomY, 14)) framedWhileWaiting = true;
  });
  EXPECT_EQ(PromptKey(t.state, t.platform, "H"), "");
  EXPECT_TRUE(framedWhileWaiting);
  EXPECT_GE(t.clock.Seconds() - start, 30);
  EXPECT_LT(t.clock.Seconds() - start, 30.2);
  EXPECT_FALSE(RowHasColour(t.screen, bottomY, 14)) << "frame erased";
  EXPECT_EQ(t.state.screen.lastCommand, "");
}

TEST(PromptKey, ATimeoutAcrossMidnightStillComes) {
  test::TestStation t;
  ASSERT_TRUE(t.clock.Set("2026-03-01T23:59:50"));
  EXPECT_EQ(PromptKey(t.state, t.platform, "Menu"), "");
  // The wait starts 10 s before midnight. Even if its 30 s began anew at midnight it would end
  // after 40 s, within the limit of 45.
  EXPECT_LT(t.clock.Elapsed(), 45);
}

TEST(PromptText, AnswersKeepOrChangeTheValues) {
  // All three arguments are passed in and changed: prompt returns the text as typed, answer the
  // same in upper case, and value its leading number. So "12.5km" gives 12.5, while "n0call"
  // starts with no number and gives 0.
  const struct {
    const char* keys;
    std::string answer, typed;
    float value;
  } kCases[] = {
      {"{Enter}", "OLD", "", 7},  // empty: answer and value stay
      {"n0call{Enter}", "N0CALL", "n0call", 0},
      {"12.5km{Enter}", "12.5KM", "12.5km", 12.5F},
      {"ab{Bksp}c{Enter}", "AC", "ac", 0},
      {"-3{Enter}", "-3", "-3", -3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TestStation t;
    t.keys.Type(c.keys);
    std::string prompt = "Enter call";
    std::string answer = "OLD";
    float value = 7;
    PromptText(t.state, t.platform, prompt, answer, value);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(prompt, c.typed);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(t.keys.pending(), 0U);
  }
}

TEST(PromptText, XOnlyShowsThePrompt) {
  test::TestStation t;
  t.keys.Type("abc{Enter}");
  std::string prompt = "FILE ERROR!";
  std::string answer = "X";
  float value = 1;
  const double start = t.clock.Seconds();
  PromptText(t.state, t.platform, prompt, answer, value);
  EXPECT_EQ(answer, "X");
  EXPECT_EQ(prompt, "FILE ERROR!");
  // The script holds four steps, a, b, c and Enter, as a braced key counts as one.
  EXPECT_EQ(t.keys.pending(), 4U) << "no key was read";
  EXPECT_EQ(t.clock.Seconds(), start);
  EXPECT_TRUE(RowHasColour(t.screen, 22 * 14, 14)) << "the entry row is framed";
}

TEST(AlertSound, PlaysItsToneTable) {
  using Tones = std::vector<ToneRecord>;
  Tones alarm;
  // Eight beeps with a silent record of frequency 0 between them, 15 records in all; the check on
  // i keeps a gap from coming first.
  for (int i = 0; i < 8; ++i) {
    if (i > 0) alarm.push_back({0, 1.82});
    alarm.push_back({2000, 1});
  }
  Tones nine, ten;
  // Kind 9 is the three-tone run of kind 8 played three times, and kind 10 is five pairs.
  for (int i = 0; i < 3; ++i) nine.insert(nine.end(), {{200, 3}, {700, 3}, {1500, 3}});
  for (int i = 0; i < 5; ++i) ten.insert(ten.end(), {{800, 3}, {1600, 3}});
  const struct {
    int kind;
    bool quiet;
    bool dozing;
    Tones tones;
  } kCases[] = {
      {1, false, false, {{700, 1}}},
      {2, false, false, {{700, 1}}},
      {3, false, false, {}},
      {7, false, false, {{1000, 1}, {1500, 1}, {2250, 1}}},
      {8, false, false, {{200, 3}, {700, 3}, {1500, 3}}},
      {9, false, false, nine},
      {10, false, false, ten},
      {11, false, false, {{1200, 4}, {2200, 5}, {700, 4}}},
      {12, false, false, {{800, 2}, {1900, 2}, {500, 2}}},
      {13, false, false, {{3000, 1}}},
      {14, false, false, alarm},
      {99, false, false, {}},
      {1, true, false, {{700, 0.3}}},
      {14, true, false, {}},
      {13, true, false, {}},
      {1, false, true, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.kind << (c.quiet ? " quiet" : "") << (c.dozing ? " doz" : ""));
    test::TestStation t;
    t.state.settings.quietBeeps = c.quiet ? -1 : 0;
    t.state.screen.textScreen = c.dozing;
    AlertSound(t.state, t.platform, c.kind);
    const Tones& got = t.speaker.tones();
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.tones.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].frequencyHz, c.tones[i].frequencyHz);
      EXPECT_NEAR(got[i].durationTicks, c.tones[i].durationTicks, 1e-9);
    }
  }
}

TEST(PauseSeconds, WaitsItsFullTimeAfterMidnight) {
  const struct {
    const char* start;
    double seconds;
    double minElapsed;
  } kCases[] = {
      {"2026-03-01T12:00:00", 2, 2},
      {"2026-03-01T23:59:59", 3, 4},  // 1 s before midnight, then 3 s after it
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start);
    test::TestStation t;
    ASSERT_TRUE(t.clock.Set(c.start));
    PauseSeconds(t.state, t.platform, c.seconds);
    EXPECT_GE(t.clock.Elapsed(), c.minElapsed);
    // The upper limit shows that the wait is not restarted more than once: the midnight case has
    // to end between 4 and 5.2 s.
    EXPECT_LT(t.clock.Elapsed(), c.minElapsed + 1.2);
  }
}

TEST(ShowLines, FrameTheirRows) {
  test::TestStation t;
  ShowBottomLine(t.state, t.platform, "bottom", 13);
  EXPECT_TRUE(RowHasColour(t.screen, 24 * 14, 13));
  ShowPromptLine(t.state, t.platform, "prompt", 11);
  EXPECT_TRUE(RowHasColour(t.screen, 23 * 14, 11));
  ShowCorner(t.state, t.platform, "Sending ", 10);
  EXPECT_EQ(t.screen.Point(436, 5), 10);
  ShowTopLine(t.state, t.platform, "   AUTO-TRACK MODE IS ON", 14);
  EXPECT_EQ(t.screen.Point(85, 5), 14);
  t.state.screen.textScreen = true;  // dozing: only the bottom line shows
  // Colour 9 was not used by the calls above, so finding it on a row would mean that this call
  // drew there. The frames in 11 and 13 could not tell that.
  ShowPromptLine(t.state, t.platform, "prompt", 9);
  EXPECT_FALSE(RowHasColour(t.screen, 23 * 14, 9));
  ShowBottomLine(t.state, t.platform, "bottom", 9);
  EXPECT_TRUE(RowHasColour(t.screen, 24 * 14, 9));
}

// Every pixel of the text's own ink, printed alone on a bare screen.
std::vector<std::pair<int, int>> InkOf(int rows, int row, int col, const std::string& text,
                                       int colour) {
  gfx::Screen bare;
  // Has to match the row count of the screen under test, as it sets where a text row lies and how
  // tall its letters are.
  bare.SetTextRows(rows);
  bare.PrintAt(row, col, text, colour);
  std::vector<std::pair<int, int>> ink;
  for (int y = 0; y < bare.height(); ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) {
      // The colour must differ from the bare background, or the whole screen would count as ink.
      if (bare.Point(x, y) == colour) ink.emplace_back(x, y);
    }
  }
  return ink;
}

TEST(ShowLines, FramesNeverCoverTheLetters) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "no fonts";
  using Show = void (*)(CoreParts&, Platform&, std::string_view, int);
  const std::string text = "OFF FO-29 COM gjpqy_ [|] Wx";
  const struct {
    const char* name;
    Show show;
    int rowFromBottom;  // 0: a top row given below
    int topRow, col, width, frameColour;
  } kCases[] = {
      {"bottom row", ShowBottomLine, 1, 0, 1, 80, 13},
      {"prompt row", ShowPromptLine, 2, 0, 1, 80, 11},
      {"corner", ShowCorner, 0, 1, 61, 20, 10},
      {"top line", ShowTopLine, 0, 1, 12, 43, 14},
      {"info line", ShowInfoLine, 0, 2, 54, 26, 12},
  };
  for (int rows : {25, 43}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rows) + " rows");
      test::TestStation t;
      t.state.screen.textRows = rows;
      t.state.screen.rowHeight = rows == 43 ? 8 : 14;
      t.screen.SetTextRows(rows);
      const int row = c.rowFromBottom > 0 ? rows + 1 - c.rowFromBottom : c.topRow;
      const int fg = t.state.settings.foreColour;
      const std::string shown = text.substr(0, static_cast<std::size_t>(c.width));
      c.show(t.state, t.platform, shown, c.frameColour);
      int covered = 0;
      for (const auto& [x, y] : InkOf(rows, row, c.col, shown, fg)) {
        covered += t.screen.Point(x, y) != fg;
      }
      EXPECT_EQ(covered, 0) << "ink pixels under the frame";
      // The frame itself is still there around the row.
      const int h = rows == 43 ? 8 : 14;
      EXPECT_TRUE(RowHasColour(t.screen, (row - 1) * h, c.frameColour));
      EXPECT_TRUE(RowHasColour(t.screen, row * h - 1, c.frameColour) ||
                  RowHasColour(t.screen, row * h, c.frameColour));
    }
  }
}

TEST(StatusRows, TheirFramesNeverCoverTheLetters) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "no fonts";
  for (int rows : {25, 43}) {
    SCOPED_TRACE(rows);
    test::TestStation t;
    t.state.screen.textRows = rows;
    t.state.screen.rowHeight = rows == 43 ? 8 : 14;
    t.screen.SetTextRows(rows);
    t.state.settings.xmtEnabled = 0;  // "OFF" in the rows
    StatusRows(t.state, t.platform);
    const int fg = t.state.settings.foreColour;
    const std::string first = FirstStatusRow(t.state), second = SecondStatusRow(t.state);
    int covered = 0;
    // The two status rows are the third and second from the bottom, 23 and 24 of 25. Their text is
    // cut to the 80 columns of the screen.
    for (const auto& [x, y] : InkOf(rows, rows - 2, 1, first.substr(0, 80), fg)) {
      covered += t.screen.Point(x, y) != fg;
    }
    for (const auto& [x, y] : InkOf(rows, rows - 1, 1, second.substr(0, 80), fg)) {
      covered += t.screen.Point(x, y) != fg;
    }
    EXPECT_EQ(covered, 0) << "ink pixels under the status frames";
    const int h = rows == 43 ? 8 : 14;
    // Top edge of the first status row and bottom edge of the second: pixel rows 308 and 335 with
    // 25 rows, 320 and 335 with 43.
    EXPECT_TRUE(RowHasColour(t.screen, (rows - 3) * h, 12));
    EXPECT_TRUE(RowHasColour(t.screen, (rows - 1) * h - 1, 12));
  }
}

}  // namespace
}  // namespace kivo
