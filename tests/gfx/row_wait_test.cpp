// Rows printed whole wait to be painted; whatever reads or draws over them
// first sees exactly the picture an immediate paint would have left.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/screen.h"

namespace kivo::gfx {
namespace {

using Step = std::function<void(Screen&)>;

const std::string kRow = std::string("N0CALL>APRS:!4903.50N/07201.75W-Test") + std::string(44, ' ');

void PrintRow(Screen& s, int row, const std::string& text) {
  s.PrintAt(row, 1, text, 15);
}
void Frame(Screen& s, int row, int colour) {
  const int h = s.cellHeight();
  s.Box(0, (row - 1) * h, kWidth - 1, row * h - 1, colour);
}

// The same steps on two screens, one settled after every step.
void ExpectSamePicture(const std::vector<Step>& steps, int background = 0) {
  Screen waiting, immediate;
  for (Screen* s : {&waiting, &immediate}) {
    s->SetTextRows(43);
    s->SetTextBackground(background);
  }
  for (const Step& step : steps) {
    step(waiting);
    step(immediate);
    immediate.Settle();
    EXPECT_EQ(waiting.cursorRow(), immediate.cursorRow());
    EXPECT_EQ(waiting.cursorCol(), immediate.cursorCol());
    EXPECT_EQ(waiting.penX(), immediate.penX());
  }
  const std::size_t bytes = std::size_t(kWidth) * std::size_t(waiting.height());
  EXPECT_EQ(std::memcmp(waiting.page(0), immediate.page(0), bytes), 0);
  EXPECT_EQ(std::memcmp(waiting.page(1), immediate.page(1), bytes), 0);
}

TEST(RowWait, EveryReaderAndDrawerSeesThePictureOfAnImmediatePaint) {
  std::string why;
  if (!Screen::FontsLoaded(&why)) GTEST_SKIP() << why;
  const struct {
    const char* name;
    std::vector<Step> steps;
    int background = 0;
  } kCases[] = {
      {"rows replaced, tagged and framed",
       {[](Screen& s) { PrintRow(s, 43, kRow); }, [](Screen& s) { s.PrintAt(43, 2, "APR:", 14); },
        [](Screen& s) { PrintRow(s, 42, kRow); }, [](Screen& s) { Frame(s, 42, 11); },
        [](Screen& s) { PrintRow(s, 43, std::string(80, 'x')); },
        [](Screen& s) { s.PrintAt(43, 2, "Hrd:", 15); }}},
      {"a line across waiting rows",
       {[](Screen& s) { PrintRow(s, 43, kRow); }, [](Screen& s) { PrintRow(s, 42, kRow); },
        [](Screen& s) { s.Line(0, 300, 639, 349, 12); }, [](Screen& s) { Frame(s, 43, 9); }}},
      {"a frame that spares the ink, then a fill",
       {[](Screen& s) { PrintRow(s, 42, kRow); }, [](Screen& s) { Frame(s, 42, 4); },
        [](Screen& s) { s.Paint(5, 5, 2, 15); }}},
      {"a sprite captured and put back over a waiting row",
       {[](Screen& s) { PrintRow(s, 43, kRow); },
        [](Screen& s) { s.PutXor(100, 330, s.Get(0, 0, 30, 30)); },
        [](Screen& s) { s.PutXor(200, 340, s.Get(100, 335, 120, 349)); }}},
      {"the page and the rows change",
       {[](Screen& s) { PrintRow(s, 10, kRow); }, [](Screen& s) { s.SetPages(1, 0); },
        [](Screen& s) { PrintRow(s, 10, std::string(80, '#')); },
        [](Screen& s) { s.SetTextBackground(1); }, [](Screen& s) { s.SetTextRows(25); },
        [](Screen& s) { PrintRow(s, 25, kRow); }, [](Screen& s) { s.SetPages(0, 0); }}},
      {"printing at the cursor scrolls the waiting rows up",
       {[](Screen& s) { PrintRow(s, 43, kRow); }, [](Screen& s) { s.Locate(43, 79); },
        [](Screen& s) { s.Print("abc", 10); }, [](Screen& s) { PrintRow(s, 43, kRow); },
        [](Screen& s) { s.Clear(3); }}},
      {"a coloured text background",
       {[](Screen& s) { PrintRow(s, 43, kRow); }, [](Screen& s) { Frame(s, 43, 0); },
        [](Screen& s) { s.FillBox(0, 342, 639, 342, 0); }},
       6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectSamePicture(c.steps, c.background);
  }
}

TEST(RowWait, RowStampsMoveWhenTheWaitingRowIsRead) {
  std::string why;
  if (!Screen::FontsLoaded(&why)) GTEST_SKIP() << why;
  Screen s;
  s.SetTextRows(43);
  const int y = 42 * s.cellHeight();
  const uint32_t before = s.rowStamp(0, y);
  for (int i = 0; i < 100; ++i) PrintRow(s, 43, std::to_string(i) + kRow);
  EXPECT_NE(s.rowStamp(0, y), before) << "a display asking for the row sees it changed";
  EXPECT_EQ(s.rowsSettled(), 1u);
}

}  // namespace
}  // namespace kivo::gfx
