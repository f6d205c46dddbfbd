#include "core/prompt.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/text_value.h"
#include "gfx/screen.h"
#include "platform/key_codes.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr double kPromptTimeoutSec = 30;
constexpr int kPromptColour = 14;
constexpr int kNormalFrameColour = 12;  // the colour the station's own rows are framed in
// Eight alarm beeps of a tick with a tenth of a second between them.
constexpr double kAlarmRoundSec = 8 / kTicksPerSecond + 7 * 0.1;
using ascii::kBackspace;
using ascii::kEnter;
using ascii::kEsc;

bool Dozing(const CoreParts& st) {
  return st.screen.textScreen;
}

std::string Fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

int RowTop(const CoreParts& st, int row) {
  return static_cast<int>((row - 1) * st.screen.rowHeight);
}
int RowBottom(const CoreParts& st, int row) {
  return static_cast<int>(row * st.screen.rowHeight) - 1;
}

// Frames the whole width of one text row.
void FrameRow(CoreParts& st, Platform& p, int row, int colour) {
  p.screen.Box(0, RowTop(st, row), gfx::kWidth - 1, RowBottom(st, row), colour);
}

// Seconds since `start` on a clock that restarts at midnight: a backward jump
// starts the count again from the new day.
struct MidnightTimer {
  explicit MidnightTimer(const Clock& c) : clock(c), start(c.Seconds()) {}
  double Elapsed() {
    const double now = clock.Seconds();
    // Time counted before midnight is dropped: a 30-second wait begun 20 seconds before midnight
    // runs about 50 seconds in all. Without the reset the difference would be negative and the
    // wait would last nearly a day.
    if (now < start) start = now;
    return now - start;
  }
  const Clock& clock;
  double start;
};

}  // namespace

void PromptWaitStep(CoreParts& st) {
  if (st.loop.promptWait == nullptr)
    throw std::logic_error("a prompt waits with no station to serve");
  st.loop.promptWait->Step();
}

std::string PromptKey(CoreParts& st, Platform& p, std::string_view text) {
  const std::string_view shown = (text == "H") ? "Hit any key to continue..." : text;
  ShowBottomLine(st, p, " " + std::string(shown) + " ? _", kPromptColour);
  p.display.Present(p.screen);
  std::string answer;
  MidnightTimer timer(p.clock);
  while (timer.Elapsed() < kPromptTimeoutSec && !p.host.ShouldStop()) {
    if (const std::optional<Key> k = p.keyboard.Poll()) {
      if (k->ascii == kEnter) {
        answer.clear();
      } else {
        answer = k->ascii != 0 ? text::UpperText(KeyText(*k)) : KeyText(*k);  // scan codes stay
      }
      break;
    }
    PromptWaitStep(st);
  }
  st.screen.lastCommand = answer;
  ShowBottomLine(st, p, "", 0);
  return answer;
}

void PromptText(CoreParts& st, Platform& p, std::string& prompt, std::string& answer,
                float& value) {
  const int row = std::max(1, st.screen.textRows - 2);
  const int colour = st.settings.foreColour;
  p.screen.PrintAt(row, 1, std::string(gfx::kColumns, ' '), colour);
  const std::string head = " " + prompt;
  p.screen.PrintAt(row, 1, head, colour);
  FrameRow(st, p, row, kPromptColour);
  if (answer == "X") return;

  const int inputCol = static_cast<int>(std::min<std::size_t>(head.size(), gfx::kColumns - 3)) + 1;
  p.screen.PrintAt(row, inputCol, "? ", colour);
  const std::string typed = ReadKeyLine(st, p, row, inputCol + 2);
  prompt = typed;
  if (!typed.empty()) {
    answer = text::UpperText(typed);
    value = static_cast<float>(Val(typed));
  }
  p.screen.PrintAt(row, 1, std::string(gfx::kColumns, ' '), colour);
  FrameRow(st, p, row, kNormalFrameColour);
}

std::string ReadKeyLine(CoreParts& st, Platform& p, int row, int col) {
  col = std::clamp(col, 1, gfx::kColumns - 1);
  const std::size_t room = static_cast<std::size_t>(gfx::kColumns - col);
  const int colour = st.settings.foreColour;
  std::string typed;
  st.screen.lineEscaped = false;
  p.display.Present(p.screen);
  while (!p.host.ShouldStop()) {
    const std::optional<Key> k = p.keyboard.Poll();
    if (!k) {
      PromptWaitStep(st);
      continue;
    }
    if (k->ascii == kEnter) break;
    if (k->ascii == kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (k->ascii == kEsc) {
      // Escape clears what was typed; on an empty line it leaves the prompt.
      if (typed.empty()) {
        st.screen.lineEscaped = true;
        break;
      }
      typed.clear();
    } else if (k->ascii >= 32) {
      typed.push_back(static_cast<char>(k->ascii));
    }
    // A long answer scrolls within the row; the whole of it is kept.
    const std::size_t from = typed.size() > room ? typed.size() - room : 0;
    p.screen.PrintAt(row, col, Fit(std::string_view(typed).substr(from), room + 1), colour);
    p.display.Present(p.screen);
  }
  return typed;
}

void ClearForText(CoreParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  if (sc.textScreen) {
    sc.textScreen = false;
    p.screen.SetMode(sc.screenMode);
    if (sc.screenMode == 9) p.screen.SetPalette(6, 6);
    p.screen.SetTextRows(sc.textRows);
  }
  if (sc.twoPages) p.screen.SetPages(0, p.screen.visiblePage());
  p.screen.Clear(st.settings.backColour);
  if (sc.twoPages) {
    p.screen.SetPages(0, 0);
    sc.visiblePage = 0;
  }
  st.screen.listCursorShown = false;
}

void ShowCorner(CoreParts& st, Platform& p, std::string_view text, int colour) {
  if (Dozing(st)) return;
  p.screen.PrintAt(1, 61, Fit(text, 20), st.settings.foreColour);
  p.screen.Box(436, 0, gfx::kWidth - 1, static_cast<int>(st.screen.rowHeight), colour);
}

void ShowTopLine(CoreParts& st, Platform& p, std::string_view text, int colour) {
  if (Dozing(st)) return;
  p.screen.PrintAt(1, 12, Fit(text, 43), st.settings.foreColour);
  if (colour != 0) p.screen.Box(85, 0, (12 + 43 - 1) * 8 - 1, RowBottom(st, 1), colour);
}

void ShowInfoLine(CoreParts& st, Platform& p, std::string_view text, int colour) {
  std::string s(text.substr(0, 27));
  if (s.size() < 26) s.resize(26, ' ');
  p.screen.PrintAt(2, 54, s, st.settings.foreColour);
  p.screen.Box((54 - 1) * 8, RowTop(st, 2), gfx::kWidth - 1, RowBottom(st, 2), colour);
}

void ShowPromptLine(CoreParts& st, Platform& p, std::string_view text, int colour) {
  if (Dozing(st)) return;
  const int row = std::max(1, st.screen.textRows - 1);
  p.screen.PrintAt(row, 1, Fit(text, gfx::kColumns), st.settings.foreColour);
  FrameRow(st, p, row, colour);
}

void ShowBottomLine(CoreParts& st, Platform& p, std::string_view text, int colour) {
  const int row = std::max(1, st.screen.textRows);
  p.screen.PrintAt(row, 1, Fit(text, gfx::kColumns), st.settings.foreColour);
  FrameRow(st, p, row, colour);
}

void PauseSeconds(CoreParts& /*st*/, Platform& p, double seconds) {
  MidnightTimer timer(p.clock);
  while (timer.Elapsed() <= seconds && !p.host.ShouldStop()) p.host.Yield();
}

void AlertSound(CoreParts& st, Platform& p, int kind) {
  if (Dozing(st)) return;
  Speaker& s = p.speaker;
  if (st.settings.quietBeeps != 0) {
    if (kind == 1) s.Tone(700, 0.3);
    return;
  }
  auto each = [&s](std::initializer_list<double> hz, double ticks) {
    for (double f : hz) s.Tone(f, ticks);
  };
  switch (kind) {
    case 1:
    case 2:
      s.Tone(700, 1);
      break;
    case 7:
      each({1000, 1500, 2250}, 1);
      break;
    case 8:
      each({200, 700, 1500}, 3);
      break;
    case 9:
      for (int i = 0; i < 3; ++i) each({200, 700, 1500}, 3);
      break;
    case 10:
      for (int i = 0; i < 5; ++i) each({800, 1600}, 3);
      break;
    case 11:
      s.Tone(1200, 4);
      s.Tone(2200, 5);
      s.Tone(700, 4);
      break;
    case 12:
      each({800, 1900, 500}, 2);
      break;
    case 13:
      s.Tone(3000, 1);
      break;
    case 14:
      // The alarm sounds on every pass, and passes come faster than a round
      // plays: one round waiting behind the one playing keeps it sounding
      // without piling up sound that would go on long after it ended.
      if (s.QueuedSeconds() > kAlarmRoundSec + 0.05) break;  // a round waits already
      // The pauses are rests in the speaker's queue, so the loop never waits on them.
      for (int i = 0; i < 8; ++i) {
        if (i > 0) s.Tone(0, 0.1 * kTicksPerSecond);
        s.Tone(2000, 1);
      }
      break;
    default:
      break;
  }
}

std::string NextKey(CoreParts& st, Platform& p) {
  if (!st.loop.lineBuffer.empty()) {
    std::string key;
    key.swap(st.loop.lineBuffer);
    return key;
  }
  if (const std::optional<Key> k = p.keyboard.Poll()) return KeyText(*k);
  return {};
}

}  // namespace kivo
