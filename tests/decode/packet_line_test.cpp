/*
 * Checks that ShowPacketLine leaves the same picture as a plain reference that paints blanks, a
 * frame and the text one after the other. Two screens get the same mode and the same old contents,
 * then each is painted its own way. The pixels, cursor and pen must agree, and so must the pixels
 * after a second frame is drawn over the row, which depends on the glyphs the screen remembers in
 * its cells.
 */
#include "decode/packet_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "gfx/screen.h"
#include "support/test_station.h"
#include "text/text.h"

namespace kivo::test {
namespace {

// The packet line as it was painted in three passes: blanks over the row, a
// frame of colour 0 around it, then the text.
void PaintInPasses(gfx::Screen& s, int row, int h, int column, std::string_view text,
                   bool junkFilter) {
  // One control character replaces the whole text by a notice. The break has to follow at once,
  // since the loop's iterators still belong to the old text; the literal itself outlives the
  // function.
  if (junkFilter) {
    for (char c : text) {
      if (text::Code(c) < ' ') {
        text = "Embedded Ctrl-Chars.  Packet not displayed";
        break;
      }
    }
  }
  // Columns 1 and 2 are for short tags such as "APR:", which are written over the line and leave
  // the rest of the row alone.
  if (column > 2) {
    s.PrintAt(row, 1, std::string(80, ' '), 15);
    // Text rows count from 1 and pixels from 0: row 25 at height 14 covers 336 to 349.
    s.Box(0, (row - 1) * h, 639, row * h - 1, 0);
  }
  // At most 80 - column characters fit: column 6 takes 74 and ends in column 79, and column 80
  // takes none.
  s.PrintAt(row, column, text::Left(text, 80 - column), 15);
}

// What was there before: map pixels, an older line in another colour.
void Scribble(gfx::Screen& s, int row) {
  // Old contents in many colours show up a pixel that one way of painting clears and the other
  // leaves.
  for (int x = 0; x < gfx::kWidth; x += 3) s.Line(x, 0, gfx::kWidth - 1 - x, 349, x % 16);
  s.PrintAt(row, 1, "OLD>LINE:$Qgjpy_^`| over the whole row, in another colour .......", 7);
  s.PrintAt(row - 1, 1, "gjpqy$Q_ the row above, whose descenders the frame must spare", 9);
}

struct Case {
  const char* name;
  int rows;  // 25 or 43
  int textBackground;
  int column;
  std::string text;
  bool junkFilter = false;
  float rowHeight = 0;  // 0: the screen's own cell height
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class PacketLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(PacketLineTest, PaintsTheRowAsBlanksFrameAndTextDid) {
  const Case& c = GetParam();
  TestStation t;
  State& st = t.state;
  gfx::Screen& s = t.screen;
  gfx::Screen reference;
  // Both screens are prepared in the same order, so a later difference can only come from the
  // painting.
  for (gfx::Screen* scr : {&s, &reference}) {
    ASSERT_EQ(scr->SetTextRows(c.rows), 0);
    scr->SetTextBackground(c.textBackground);
    Scribble(*scr, c.rows);
  }
  // ShowPacketLine is given no row or height, so the state must agree with the mode set on the
  // screen.
  st.screen.textRows = c.rows;
  st.screen.rowHeight = c.rowHeight > 0 ? c.rowHeight : static_cast<float>(s.cellHeight());
  st.settings.junkFilter = c.junkFilter ? 1 : 0;

  ShowPacketLine(st, t.platform, c.column, c.text);
  PaintInPasses(reference, c.rows, static_cast<int>(st.screen.rowHeight), c.column, c.text,
                c.junkFilter);

  // The full buffer is compared, not just the row, so a stray pixel elsewhere also fails.
  const std::size_t bytes = std::size_t(gfx::kWidth) * gfx::kMaxHeight;
  EXPECT_EQ(std::memcmp(s.page(0), reference.page(0), bytes), 0);
  EXPECT_EQ(s.cursorRow(), reference.cursorRow());
  EXPECT_EQ(s.cursorCol(), reference.cursorCol());
  EXPECT_EQ(s.penX(), reference.penX());
  EXPECT_EQ(s.penY(), reference.penY());
  // The cells remember the same glyphs: a later frame spares the same ink.
  for (gfx::Screen* scr : {&s, &reference}) {
    // This frame follows the screen's own cells even where the case gives another row height.
    scr->Box(0, (c.rows - 1) * scr->cellHeight(), 639, c.rows * scr->cellHeight() - 1, 12);
  }
  EXPECT_EQ(std::memcmp(s.page(0), reference.page(0), bytes), 0);
}

const std::string kLine = "G4ABC-9>APRS,WIDE2-1,qAR,M0XYZ:!5130.00N/00030.00W>gjpqy$Q_^ Mobile";

// The last two cases separate frame and text: height 13 puts the frame of row 25 at pixels 312 to
// 324, and height 14 puts that of row 43 at 588 to 601. The case names become test names, so they
// must be unique and plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, PacketLineTest,
    ::testing::Values(Case{"line25", 25, 0, 6, kLine}, Case{"line43", 43, 0, 6, kLine},
                      Case{"tag25", 25, 0, 2, "APR:"}, Case{"tag43", 43, 0, 2, "Hrd:"},
                      Case{"colouredBackground25", 25, 3, 6, kLine},
                      Case{"colouredBackground43", 43, 5, 6, kLine},
                      Case{"column3", 25, 2, 3, kLine}, Case{"lastColumn", 43, 4, 80, kLine},
                      Case{"empty", 25, 6, 6, ""},
                      Case{"longerThanTheRow", 43, 1, 6, kLine + kLine + kLine},
                      Case{"junkShownAsNotice", 25, 3, 6, "N0CALL>APRS:\x01\x02 bell", true},
                      Case{"junkKeptWithoutFilter", 25, 0, 6, "N0CALL>APRS:\x01\x02 bell"},
                      Case{"rowHeightOffTheCells", 25, 3, 6, kLine, false, 13.0F},
                      Case{"tallRowsOnShortCells", 43, 0, 6, kLine, false, 14.0F}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kivo::test
