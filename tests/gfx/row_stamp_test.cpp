/*
 * Checks the change stamps a Screen keeps for each row of each page. A table of drawings is run
 * one by one on new screens: pixels and stamps are copied first, the drawing runs, and each row is
 * then compared on both counts. A separate look stamp covers changes that alter the picture
 * without touching pixels, such as the palette, the mode or the page shown.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/screen.h"

namespace kivo::gfx {
namespace {

// How the rows stamped by a drawing relate to the rows it changed.
enum class Stamped {
  // The strictest kind: it also fails when a row is stamped although no pixel in it changed.
  kChanged,  // exactly the rows whose pixels changed
  // For drawings that can touch a row without changing it, as in the gaps of a style mask, where a
  // frame spares text, or where a scroll brings up equal pixels.
  kCovers,   // at least those
  // For Clear, and for activePixels(), which hands out a bare pointer whose later writes cannot be
  // traced to a row.
  kAll,      // every row of the active page
};

struct Case {
  const char* name;
  // Runs before the copies are taken, so modes, pages and earlier drawing do not count as changes.
  std::function<void(Screen&)> before;  // not counted
  std::function<void(Screen&)> draw;
  Stamped stamped = Stamped::kChanged;
};

// A display trusts the stamps to send only what changed: a row whose pixels
// moved and whose stamp stayed would stay wrong in the window.
TEST(ScreenRowStamps, EveryPrimitiveStampsTheRowsItDraws) {
  const auto nothing = [](Screen&) {};
  const auto textRows = [](Screen& s) {
    s.SetTextBackground(1);
    // Each row gets its own letter, 'b' to 'z', so that moving the rows up by one changes pixels.
    for (int row = 1; row <= 25; ++row) s.PrintAt(row, 1, std::string(40, char('a' + row)), 14);
  };
  const Case kCases[] = {
      {"pset", nothing, [](Screen& s) { s.Pset(5, 7, 3); }},
      {"pset off screen", nothing, [](Screen& s) { s.Pset(5, 350, 3); }},
      {"preset", [](Screen& s) { s.Pset(9, 9, 4); }, [](Screen& s) { s.Preset(9, 9); }},
      {"shallow line", nothing, [](Screen& s) { s.Line(0, 10, 639, 20, 2); }},
      {"shallow line backwards", nothing, [](Screen& s) { s.Line(639, 300, 0, 290, 2); }},
      {"steep line clipped", nothing, [](Screen& s) { s.Line(300, -50, 310, 400, 6); }},
      {"far-off ends", nothing, [](Screen& s) { s.Line(-1000000, 5, 1000000, 345, 6); }},
      {"line above the screen", nothing, [](Screen& s) { s.Line(0, -10, 639, -5, 6); }},
      {"styled line", nothing, [](Screen& s) { s.Line(0, 100, 639, 120, 6, 0xF0F0); },
       Stamped::kCovers},
      {"line to", [](Screen& s) { s.MovePen(20, 340); }, [](Screen& s) { s.LineTo(40, 0, 9); }},
      {"box", nothing, [](Screen& s) { s.Box(10, 10, 100, 50, 4); }},
      {"styled box", nothing, [](Screen& s) { s.Box(10, 10, 100, 50, 4, 0xAAAA); },
       Stamped::kCovers},
      {"frame around text", textRows, [](Screen& s) { s.Box(6, 13, 330, 42, 15); },
       Stamped::kCovers},
      {"fill box clipped", nothing, [](Screen& s) { s.FillBox(-20, 340, 700, 400, 5); }},
      {"circle", nothing, [](Screen& s) { s.Circle(320, 175, 50, 12); }},
      {"clipped ellipse", nothing, [](Screen& s) { s.Ellipse(320, 175, 400, 12, 0.5); }},
      {"arc with radii", nothing, [](Screen& s) { s.Arc(200, 200, 80, 11, -0.5, -2.0); }},
      {"paint", [](Screen& s) { s.Box(100, 100, 200, 200, 15); },
       [](Screen& s) { s.Paint(150, 150, 3, 15); }},
      {"draw string with fill", nothing,
       [](Screen& s) { s.Draw("BM100,100C4R20D20L20U20BF5P2,4TA30U40"); }},
      {"put xor clipped", nothing,
       [](Screen& s) {
         // At (634, 345) only 6 of the 10 columns and 5 of the 8 rows are on the screen, so rows
         // 345 to 349 are the ones to be stamped.
         Sprite sp{10, 8, std::vector<uint8_t>(80, 7)};
         s.PutXor(634, 345, sp);
       }},
      {"get and put back", [](Screen& s) { s.FillBox(0, 0, 30, 30, 9); },
       [](Screen& s) { s.PutXor(300, 20, s.Get(0, 0, 30, 30)); }},
      {"text", nothing,
       [](Screen& s) {
         // A background other than 0 changes each pixel row of the cells, even rows where the
         // letters have no ink. Text row 3 with 14-line cells covers pixel rows 28 to 41.
         s.SetTextBackground(1);
         s.PrintAt(3, 10, "Hello", 14);
       }},
      {"text in 43 rows", [](Screen& s) { s.SetTextRows(43); },
       [](Screen& s) {
         s.SetTextBackground(1);
         s.PrintAt(43, 75, "end of the line", 14);
       }},
      {"scrolling text", textRows,
       [](Screen& s) {
         // From the last row a line feed has nowhere to go, so the text scrolls.
         s.Locate(25, 80);
         s.Print("\n", 15);
       },
       Stamped::kCovers},
      {"clear", nothing, [](Screen& s) { s.Clear(2); }, Stamped::kAll},
      {"pixels written outside", nothing, [](Screen& s) { s.activePixels()[640 * 200] = 5; },
       Stamped::kAll},
      {"hidden page", [](Screen& s) { s.SetPages(1, 0); },
       [](Screen& s) { s.FillBox(0, 40, 10, 60, 3); }},
      {"640x200", [](Screen& s) { s.SetMode(8); }, [](Screen& s) { s.Line(0, 150, 639, 260, 3); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Screen s;
    c.before(s);
    std::array<std::vector<uint8_t>, kPages> was;
    // Stamps are kept for the full kMaxHeight, but pixels just for the current height, since the
    // rows below a shorter screen are checked by stamp alone.
    std::array<std::array<uint32_t, kMaxHeight>, kPages> stamps{};
    for (int p = 0; p < kPages; ++p) {
      was[size_t(p)].assign(s.page(p), s.page(p) + size_t(kWidth) * size_t(s.height()));
      for (int y = 0; y < kMaxHeight; ++y) stamps[size_t(p)][size_t(y)] = s.rowStamp(p, y);
    }
    const uint32_t look = s.lookStamp();
    c.draw(s);
    // Drawing changes rows, not the look. The look is read after the setup, so a mode or page
    // change made there does not disturb this.
    EXPECT_EQ(s.lookStamp(), look);
    int changedRows = 0;
    for (int p = 0; p < kPages; ++p) {
      for (int y = 0; y < s.height(); ++y) {
        const bool changed = std::memcmp(s.page(p) + size_t(y) * kWidth,
                                         was[size_t(p)].data() + size_t(y) * kWidth, kWidth) != 0;
        const bool stamped = s.rowStamp(p, y) != stamps[size_t(p)][size_t(y)];
        changedRows += changed;
        SCOPED_TRACE(testing::Message() << "page " << p << " row " << y);
        // Holds for all three kinds: a changed row without a new stamp is the failure that leaves
        // a display out of date.
        if (changed) {
          EXPECT_TRUE(stamped);
        }
        if (c.stamped == Stamped::kChanged) {
          EXPECT_EQ(stamped, changed);
        } else if (c.stamped == Stamped::kAll) {
          // The page not being drawn on must keep its stamps, even when all rows of the active one
          // are renewed.
          EXPECT_EQ(stamped, p == s.activePage());
        }
      }
      // Has rows to check when the mode is shorter than kMaxHeight, as in the 640x200 case, whose
      // line heads for row 260 and is cut at the last row, 199.
      for (int y = s.height(); y < kMaxHeight; ++y) {
        EXPECT_EQ(s.rowStamp(p, y), stamps[size_t(p)][size_t(y)]) << "below the screen";
      }
    }
    // Guards against a case that passes because it drew nothing. The exceptions are picked by
    // name, so a new case meant to draw nothing needs "off screen" or "above" in its name.
    if (std::string(c.name).find("off screen") == std::string::npos &&
        std::string(c.name).find("above") == std::string::npos) {
      EXPECT_GT(changedRows, 0) << "the case draws nothing";
    }
  }
}

TEST(ScreenRowStamps, TheLookMovesWithModeRowsPaletteAndThePageShown) {
  Screen s;
  uint32_t look = s.lookStamp();
  // Compares with the look at the previous call and then takes the present one as the new base.
  // Each answer therefore covers just the steps since the last call, and a skipped call would blur
  // two steps into one.
  auto moved = [&] {
    const bool m = s.lookStamp() != look;
    look = s.lookStamp();
    return m;
  };
  s.SetPalette(3, 40);
  EXPECT_TRUE(moved()) << "a colour";
  s.SetPalette(3, 40);
  EXPECT_FALSE(moved()) << "the same colour again";
  s.SetPalette(16, 1);
  EXPECT_FALSE(moved()) << "no such attribute";
  s.SetPages(1, 0);
  EXPECT_FALSE(moved()) << "only the page drawn on";
  s.SetPages(1, 1);
  EXPECT_TRUE(moved()) << "the page shown";
  // Has to come before SetMode(8), because 43 rows are refused in a 200-line mode and the look
  // would not move.
  s.SetTextRows(43);
  EXPECT_TRUE(moved()) << "43 rows";
  s.SetMode(8);
  EXPECT_TRUE(moved()) << "a mode";
  s.Pset(1, 1, 1);
  EXPECT_FALSE(moved()) << "a pixel";
  // A row outside the page reads as stamp 0 instead of reaching beyond the array.
  EXPECT_EQ(s.rowStamp(0, -1), 0u);
  EXPECT_EQ(s.rowStamp(7, kMaxHeight), 0u);
}

}  // namespace
}  // namespace kivo::gfx
