/*
 * These tests print text on a Screen and read pixels and the cursor back to check how glyphs,
 * backgrounds, clipping, scrolling and frames behave. Text rows and columns count from 1 while
 * pixels count from 0, so row r starts at y = (r - 1) * cell height and column c at x = (c - 1) *
 * 8. Cells are 14 pixels high with 25 rows in mode 9, and 8 high with 43 rows or in mode 8.
 * Expected pixels come from the installed font tables, from a second screen or from golden
 * pictures.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "support/golden.h"

namespace kivo::gfx {
namespace {

// Skips a test, giving the loader's reason, when the fonts are not there; tests that must run
// without them use plain TEST.
class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!Screen::FontsLoaded(&why)) GTEST_SKIP() << why;
  }
};

// Counts matching pixels in a rectangle whose right and bottom edges, x0 + w and y0 + h, are
// excluded.
int CountIn(const Screen& s, int x0, int y0, int w, int h, int colour) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += s.Point(x, y) == colour;
  return n;
}

TEST_F(Text, EveryPrintableCodeHasAPicture) {
  const Fonts* f = InstalledFonts();
  ASSERT_NE(f, nullptr);
  for (int code = 1; code < 256; ++code) {
    if (code == 32 || code == 255) continue;  // blank and no-break space
    SCOPED_TRACE(code);
    bool tall = false, short8 = false;
    for (uint8_t b : f->tall[size_t(code)]) tall |= b != 0;
    for (uint8_t b : f->short8[size_t(code)]) short8 |= b != 0;
    EXPECT_TRUE(tall);
    EXPECT_TRUE(short8);
  }
  // Code 0 must stay blank, because the row test below prints it as a cell of plain background.
  for (uint8_t b : f->tall[0]) EXPECT_EQ(b, 0);
}

TEST_F(Text, CellsAreFilledWithForegroundOverBackground) {
  Screen s;
  s.Clear(2);
  s.SetTextBackground(1);
  // Row 2, column 3 puts the first cell at x 16 to 23, y 14 to 27 and the blank at x 24 to 31.
  // Points 15 and 32 lie just outside and must keep the clear colour.
  s.PrintAt(2, 3, "\xDB ", 14);  // full block, then a blank
  EXPECT_EQ(CountIn(s, 16, 14, 8, 14, 14) + CountIn(s, 16, 14, 8, 14, 1), 8 * 14);
  EXPECT_GT(CountIn(s, 16, 14, 8, 14, 14), 8 * 10);
  EXPECT_EQ(CountIn(s, 24, 14, 8, 14, 1), 8 * 14) << "a blank paints its cell";
  EXPECT_EQ(s.Point(15, 14), 2);
  EXPECT_EQ(s.Point(32, 14), 2);
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorCol(), 5);
}

// Every pixel of a printed row is its glyph's bit in the foreground, else
// the text background, whatever mixes of blanks and glyphs the row has, in
// both cell heights and up to the last column.
TEST_F(Text, EveryCellOfARowIsItsGlyphOverTheBackground) {
  const Fonts* f = InstalledFonts();
  ASSERT_NE(f, nullptr);
  std::string text = "  A  B\xDB   \xFF";
  // Appended on its own, since a NUL inside the literal would end the string there.
  text += '\0';
  text += " C ";
  text += std::string(80, ' ');
  // The string is 95 characters long; index 79 is column 80, the last one visible, and the rest
  // must be clipped.
  text[79] = 'Z';
  struct Case {
    int mode, rows;
  };
  for (const Case c : {Case{9, 25}, Case{9, 43}, Case{8, 25}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.rows << " rows");
    Screen s;
    ASSERT_EQ(s.SetMode(c.mode), 0);
    ASSERT_EQ(s.SetTextRows(c.rows), 0);
    s.Clear(2);
    s.SetTextBackground(5);
    s.PrintAt(3, 1, text, 14);
    const int h = s.cellHeight();
    int wrong = 0;
    for (int col = 0; col < 80; ++col) {
      const auto code = uint8_t(text[size_t(col)]);
      for (int r = 0; r < h; ++r) {
        const uint8_t bits = h == 14 ? f->tall[code][size_t(r)] : f->short8[code][size_t(r)];
        for (int b = 0; b < 8; ++b) {
          // The highest bit of a glyph byte is the leftmost pixel.
          const int want = (bits & (0x80 >> b)) ? 14 : 5;
          wrong += s.Point(col * 8 + b, 2 * h + r) != want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(s.Point(0, 2 * h - 1), 2) << "the row above is untouched";
    EXPECT_EQ(s.Point(639, 3 * h), 2) << "the row below is untouched";
  }
}

TEST_F(Text, PrintAtClipsAndNeverScrolls) {
  Screen s;
  std::string row(200, 'X');
  // Columns -50 to 149 are asked for, and only 1 to 80 can show.
  s.PrintAt(25, -50, row, 15);
  s.PrintAt(26, 1, "off", 15);
  s.PrintAt(0, 1, "off", 15);
  // With 200 characters, the column INT_MAX below would overflow an int if it were simply counted
  // up.
  s.PrintAt(INT_MAX, INT_MIN, row, 15);
  s.PrintAt(5, INT_MAX, row, 15);
  EXPECT_GT(CountIn(s, 0, 336, 640, 14, 15), 0);
  EXPECT_EQ(CountIn(s, 0, 0, 640, 336, 15), 0);
  EXPECT_EQ(s.cursorCol(), 80);
}

TEST_F(Text, PrintMovesOnWrapsAndScrolls) {
  Screen s;
  s.Locate(25, 79);
  s.Print("AB", 15);
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorCol(), 1);
  // The page moved up a row: what was printed at row 25 is now on row 24.
  EXPECT_GT(CountIn(s, 78 * 8, 23 * 14, 16, 14, 15), 0);
  EXPECT_EQ(CountIn(s, 0, 24 * 14, 640, 14, 15), 0);
  s.Locate(3, 1);
  // The newline moves from row 3 to row 4; the carriage return goes back to column 1 of the same
  // row, so the 3 leaves the cursor at column 2.
  s.Print("one\ntwo\r3", 10);
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorCol(), 2);
  // Locate clamps to the page: -4 becomes row 1 and 500 becomes column 80.
  s.Locate(-4, 500);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorCol(), 80);
}

TEST(TextFonts, AMissingFontIsAClearErrorNotACrash) {
  Fonts f;
  std::string why;
  EXPECT_FALSE(LoadFonts("/nonexistent-font-dir", &f, &why));
  EXPECT_NE(why.find("Uni2-VGA14"), std::string::npos) << why;
  // A file that is not a font.
  auto dir = std::filesystem::temp_directory_path() / "kivo-gfx-badfont";
  std::filesystem::create_directories(dir);
  FILE* out = std::fopen((dir / "Uni2-VGA14.psf").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("\x36\x04\x02\x0e short", out);
  std::fclose(out);
  // Cleared so the first failure's message cannot satisfy the next check.
  why.clear();
  EXPECT_FALSE(LoadFonts(dir.string(), &f, &why));
  EXPECT_NE(why.find("cut short"), std::string::npos) << why;
  std::filesystem::remove_all(dir);

  Screen s;
  s.UseFonts(nullptr);
  EXPECT_FALSE(s.hasFonts());
  // Without fonts nothing is painted, yet the cursor still advances: two words of 7 characters
  // take it from column 1 to 15.
  s.PrintAt(1, 1, "nothing", 15);
  s.Print("nothing", 15);
  EXPECT_EQ(s.Point(0, 0), 0);
  EXPECT_EQ(s.cursorCol(), 15);
}

std::string Codes(int from, int to) {
  std::string t;
  for (int c = from; c <= to; ++c) t += char(c);
  return t;
}

void PrintSamples(Screen& s) {
  // The literal is split after \xF8 because C is a hex digit and would be read as part of the
  // escape.
  s.PrintAt(1, 1,
            " KIVO 73 de N0CALL: \xAF 12\xF8"
            "C \xF0 menu \xF0 ",
            15);
  s.PrintAt(2, 1, "\xC9\xCD\xCD\xCB\xCD\xBB \xDA\xC4\xC2\xBF \xB0\xB1\xB2\xDB", 14);
  s.PrintAt(3, 1, "\xBA  \xBA \xBA \xB3 \xB3\xB3 \xDC\xDF\xDD\xDE", 14);
  s.PrintAt(4, 1, "\xC8\xCD\xCD\xCA\xCD\xBC \xC0\xC4\xC1\xD9 \xCC\xCE\xB9 \xC3\xC5\xB4", 14);
  s.PrintAt(5, 1, Codes(1, 31) + "\x7F", 11);
  s.PrintAt(6, 1, Codes(128, 175), 10);
  s.PrintAt(7, 1, Codes(224, 254), 12);
  s.PrintAt(8, 1, "\x9E\xA9\xEC\xEF\xF0\xFC", 13);
  s.SetTextBackground(1);
  s.PrintAt(8, 10, " on blue ", 14);
  // The background stays set on the screen, so the row a caller prints next would otherwise be
  // blue too.
  s.SetTextBackground(0);
}

TEST_F(Text, GoldenCp437In25And43Rows) {
  Screen s;
  PrintSamples(s);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/text25", 0, 0, 400, 8 * 14));
  s.SetMode(9);
  ASSERT_EQ(s.SetTextRows(43), 0);
  PrintSamples(s);
  s.PrintAt(43, 1, "row 43", 15);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/text43", 0, 0, 400, 8 * 8));
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/text43-last-row", 0, 42 * 8, 80, 8));
}

TEST_F(Text, GoldenCp437On200Lines) {
  Screen s;
  s.SetMode(8);
  PrintSamples(s);
  s.PrintAt(25, 75, "end", 15);
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/text-mode8", 0, 0, 400, 8 * 8));
  EXPECT_TRUE(test::MatchesGolden(s, "gfx/text-mode8-last-row", 592, 192, 48, 8));
}

TEST_F(Text, ASolidBoxSparesTheInkOfTheGlyphsBeneath) {
  const struct {
    int rows, row, cellHeight;
  } kCases[] = {{25, 25, 14}, {25, 1, 14}, {43, 43, 8}, {43, 20, 8}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rows);
    Screen s;
    s.SetTextRows(c.rows);
    s.PrintAt(c.row, 1, "OFF FO-29 COM gjpqy_", 15);
    // The same text without a box shows which pixels are ink.
    Screen bare;
    bare.SetTextRows(c.rows);
    bare.PrintAt(c.row, 1, "OFF FO-29 COM gjpqy_", 15);
    const int top = (c.row - 1) * c.cellHeight, bottom = c.row * c.cellHeight - 1;
    s.Box(0, top, kWidth - 1, bottom, 12);
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (bare.Point(x, y) == 15) {
          ASSERT_EQ(s.Point(x, y), 15) << x << "," << y;
        } else if (y == top || y == bottom || x == 0 || x == kWidth - 1) {
          ASSERT_EQ(s.Point(x, y), 12) << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(s.GlyphInk(8 * 0 + 1, top + (c.cellHeight == 14 ? 2 : 0)));  // the O's top
  }
}

TEST_F(Text, InkDrawnOverOrClearedIsFramedLikeAnyPixel) {
  Screen s;
  s.PrintAt(1, 1, "O", 15);
  s.Line(0, 2, 7, 2, 4);  // across the O's top, in another colour
  EXPECT_FALSE(s.GlyphInk(1, 2));
  s.Box(0, 2, 7, 2, 12);
  EXPECT_EQ(s.Point(1, 2), 12);
  s.PrintAt(2, 1, "O", 15);
  s.Clear();
  // Row 2 starts at y 14, so its O's top is at 16; clearing must forget the ink along with the
  // pixels.
  EXPECT_FALSE(s.GlyphInk(1, 16));
  s.PrintAt(3, 1, "O", 15);
  s.Box(0, 30, 7, 30, 12, 0xFFFE);  // a styled box is a drawing, not a frame
  EXPECT_EQ(s.Point(1, 30), 12);
}

}  // namespace
}  // namespace kivo::gfx
