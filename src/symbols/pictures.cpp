/*
 * Draws the picture of a symbol stroke by stroke around the pen's centre, with y growing downward.
 * DrawPicture tries the blue signs first, then the pictures peculiar to the alternate table, then
 * the general ones, and returns at the first match. The small functions above it draw parts that
 * several pictures share. The stroke strings use BASIC's DRAW notation: u, d, l, r go straight, e,
 * f, g, h go diagonally from up-right clockwise, b moves without drawing, n returns to the start
 * and c sets the colour.
 */
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "symbols/draw_symbol.h"
#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

constexpr double kPi = std::numbers::pi;

// The symbols shown as a white mark on a blue sign.
bool OnBlueSign(char table, char code) {
  // A code listed here never reaches the switches of DrawPicture, so its picture has to be in
  // SignMark.
  if (table == '/') return std::string_view("AHh?wt$").find(code) != std::string_view::npos;
  if (table == '\\') return std::string_view("9PRr?X").find(code) != std::string_view::npos;
  return false;
}

void Cloud(const SymbolPen& p, int dx, int dy) {
  p.at(dx - 8, dy + 3);
  // The outline returns to its start at (-8, 3), which keeps the fill inside. Its lowest stroke is
  // at dy + 4.
  p.g("h1u2e2r1e2r3f2e1r2f2d1f1d2g1l13h1");
  p.fillAt(dx, dy, p.colour);
}

// A lattice mast with its foot at the centre's bottom.
void Mast(const SymbolPen& p) {
  p.at(-4, 7);
  // In an m move a sign before the first number makes both relative: the legs go from (-4, 7) up
  // to the tip at (0, -6) and down to (4, 7).
  p.g("m+4,-13m+4,13");
  p.at(-2, 2);
  p.g("r4");
  p.at(-3, 5);
  p.g("r6");
}

void Waves(const SymbolPen& p, int dy) {
  // The spans mirror each other: 108 to 162 degrees on one side, 18 to 72 on the other, leaving a
  // gap straight above the centre.
  p.scr.Arc(p.x, p.y + dy, 6, p.colour, kPi * 0.6, kPi * 0.9);
  p.scr.Arc(p.x, p.y + dy, 6, p.colour, kPi * 0.1, kPi * 0.4);
  p.scr.Arc(p.x, p.y + dy, 9, p.colour, kPi * 0.6, kPi * 0.9);
  p.scr.Arc(p.x, p.y + dy, 9, p.colour, kPi * 0.1, kPi * 0.4);
}

void QuestionMark(const SymbolPen& p, std::string_view word) {
  p.at(-3, -3);
  // The word goes in front of the first stroke, so that what it sets holds for the hook. The hook
  // ends at (1, 2), two rows above the dot.
  p.g(std::string(word) + "e1r4f1d1g2d2");
  p.at(0, 4);
  p.g("r0");
}

// Two arrows running opposite ways: a switch between two streams.
void StreamArrows(const SymbolPen& p, int half) {
  // A half of 4 gives "r8nh2g2": a shaft of 8 pixels, then two barbs that both start at its tip
  // because n returns there after the first.
  const std::string n = std::to_string(2 * half);
  p.at(-half, -2);
  p.g("r" + n + "nh2g2");
  p.at(half, 3);
  p.g("l" + n + "ne2f2");
}

// A dashed outline round a dot: a code kept for later, with no meaning yet.
void Placeholder(const SymbolPen& p, bool diamond) {
  const int x = p.x, y = p.y;
  // The bits run 1100 over and over, so two pixels are drawn and two skipped.
  constexpr uint16_t kDashes = 0xCCCC;
  if (diamond) {
    p.scr.Line(x, y - 7, x + 7, y, p.colour, kDashes);
    p.scr.Line(x + 7, y, x, y + 7, p.colour, kDashes);
    p.scr.Line(x, y + 7, x - 7, y, p.colour, kDashes);
    p.scr.Line(x - 7, y, x, y - 7, p.colour, kDashes);
  } else {
    p.scr.Box(x - 6, y - 6, x + 6, y + 6, p.colour, kDashes);
  }
  p.scr.Pset(x, y, p.colour);
}

void House(const SymbolPen& p) {
  p.at(-6, 5);
  // The walls and roof close at (-6, 5), so a caller may fill the house. The ridge is at (0, -7)
  // and the floor at y = 5, where the doors of the church and the school start.
  p.g("u6e6f6d6l12");
}

void Satellite(const SymbolPen& p, bool big) {
  // The square body is common to both forms; the big one adds boxed panels and an aerial, the
  // small one just bars with crossed ends.
  p.solid(-2, -2, 2, 2);
  if (big) {
    p.box(-9, -2, -4, 2);
    p.box(4, -2, 9, 2);
    p.at(-4, 0);
    p.g("r8");
    p.at(0, -2);
    p.g("u3nl2nr2");
  } else {
    p.at(-3, 0);
    p.g("l6nu2nd2");
    p.at(3, 0);
    p.g("r6nu2nd2");
  }
}

// The white mark of a blue sign.
void SignMark(const SymbolPen& p, char table, char code) {
  const std::string& w = p.B;
  // Only '?' is a sign in both tables, so it alone looks at table. A sign code without a case
  // would leave an empty blue plate.
  switch (code) {
    case 'A':  // aid station: a cross
      p.at(-3, 0);
      p.g(w + "r6");
      p.at(0, -3);
      p.g(w + "d6");
      break;
    case 'H':  // hotel: a bed
      p.at(-5, -2);
      p.g(w + "d5u2r10d2u2l5u1r5");
      break;
    case 'h':
      p.at(0, 0);
      p.g(w + "bl2d3lu6rd3r4u3rd6lu3l4");
      break;
    case '?':
      if (table == '/') {
        QuestionMark(p, w);
      } else {  // information: an "i"
        p.at(0, -4);
        p.g(w + "r0bd2d5");
      }
      break;
    case 'w':  // water: a drop
      p.at(0, -4);
      p.g(w + "g2d2f1r2e1u2h2");
      break;
    case 't':
      // OverlayIndex('T') is 30, because the letters start at 11.
      p.letter(OverlayIndex('T'), "c15b");
      break;
    case '$':  // telephone handset
      p.at(-5, 1);
      p.g(w + "u2e2r6f2d2l2u1l4d1l2");
      break;
    case '9':  // fuel pump
      p.at(-3, 4);
      p.g(w + "u8r4d8bu6r2d5");
      break;
    case 'P':  // parking
      p.at(0, 0);
      p.g(w + "bg4bl4u8r5fdg2l4");
      break;
    case 'R':  // restaurant: fork and knife
      p.at(-3, -4);
      p.g(w + "d3nl1nr1d5");
      p.at(3, -4);
      p.g(w + "d8");
      break;
    case 'r':  // restrooms: two figures
      p.at(-3, -4);
      p.g(w + "r0bd2nl1nr1d2ng1f1");
      p.at(3, -4);
      p.g(w + "r0bd2nl1nr1d1l1r2bd2");
      break;
    case 'X':  // pharmacy: a cross and a bowl
      p.at(-2, -1);
      p.g(w + "r4");
      p.at(0, -3);
      p.g(w + "d4");
      p.at(-4, 2);
      p.g(w + "f1r6e1");
      break;
    default:
      break;
  }
}

}  // namespace

// Draws in the pen's colour, except where a stroke string or a fill names its own. The order of
// the three stages matters: an earlier one hides a later case with the same code.
void DrawPicture(SymbolPen& p, char table, char code) {
  const bool alt = table == '\\';
  if (OnBlueSign(table, code)) {
    // The plate spans -7 to 7 by -5 to 5, and the string ends back at the centre. It is filled
    // before the mark is drawn, as a later fill would run over the mark.
    p.g("c1bd5l7u10r14d10l7bu5");
    p.fillAt(0, -1, 1, 1);
    SignMark(p, table, code);
    return;
  }
  // Symbols whose alternate form is a picture of its own.
  if (alt) {
    switch (code) {
      case '!':  // emergency: a red triangle with a mark
        p.at(0, -7);
        p.g(p.A + "f7l14e7");
        // Colour 8 takes precedence over the red, so a grey symbol keeps a grey fill.
        p.fillAt(0, -2, p.colour == 8 ? 8 : 12);
        p.at(0, -4);
        p.g(p.B + "d3bd2r0");
        return;
      case '$':  // bank
        p.box(-5, -5, 5, 5);
        p.letter(OverlayIndex('S'), p.K + "b");
        // The vertical stroke through the S turns it into a dollar sign.
        p.at(0, -5);
        p.g("d10");
        return;
      case '%':  // power plant
        p.at(-7, 5);
        // Three saw-tooth roofs and a chimney, closed again at (-7, 5) so that the fill stays
        // inside.
        p.g("u6e3d3e3d3e3u4r2d13l11");
        p.fillAt(0, 2);
        p.at(-4, 3);
        p.g(p.C + "e2l2e2");
        return;
      case '\'':  // crash site
        p.at(0, -6);
        // These are the strokes of the primary small aircraft; the cross goes over them and so has
        // to come last.
        p.g("d11bu7l6r12bl6bd6l3r6");
        p.at(-5, -5);
        p.g(p.A + "f10");
        p.at(5, -5);
        p.g(p.A + "g10");
        return;
      case '(':  // cloudy
        Cloud(p, 0, 0);
        return;
      case ')':  // firenet
        p.ring(0, 0, 8);
        p.at(0, 4);
        p.g(p.A + "h3u2e2u3f1d2e1f1d3g2");
        return;
      case '*':  // snow
        // The n before each move brings the pen back to the centre, so the eight arms share it.
        // The diagonals have 4 steps against 6 because a diagonal step is about 1.4 pixels long.
        p.g("nu6nd6nl7nr7ne4nf4ng4nh4");
        return;
      case '+':  // church
        House(p);
        p.at(0, -6);
        p.g("u4");
        p.at(-2, -8);
        p.g("r4");
        p.at(-1, 5);
        p.g("u3r2d3");
        return;
      case ',':  // girl scouts: a filled trefoil
        p.disc(-3, -1, 2);
        p.disc(3, -1, 2);
        p.disc(0, -4, 2);
        p.at(0, -2);
        p.g("d7");
        return;
      case '.':  // ambiguous position: a big question mark
        p.at(-4, -5);
        p.g("e2r4f2d2g3d2");
        p.at(0, 4);
        p.g("r1d1l1");
        return;
      case '/':  // waypoint
        p.ring(0, 0, 4);
        p.g("nu7nd7nl8nr8");
        return;
      case '=':  // touch-tone keypad
        p.box(-5, -6, 5, 6);
        // Rows and columns at -3, 0 and 3 make nine keys.
        for (int r = -3; r <= 3; r += 3) {
          for (int c = -3; c <= 3; c += 3) p.scr.Pset(p.x + c, p.y + r, p.colour);
        }
        return;
      case '@':  // tropical storm: the hooks without the eye filled
        p.ring(0, 0, 3);
        // The two quarter arcs are the same hook turned by 180 degrees, with their centres 3
        // pixels either side of the middle.
        p.scr.Arc(p.x + 3, p.y, 7, p.colour, kPi * 0.5, kPi);
        p.scr.Arc(p.x - 3, p.y, 7, p.colour, kPi * 1.5, kPi * 2);
        return;
      case 'K':  // a radio
        p.box(-6, -4, 6, 5);
        p.at(4, -4);
        p.g("u5");
        p.letter(OverlayIndex('K'), p.K + "b");
        return;
      case 'L':  // lighthouse
        p.at(-4, 6);
        // The tower narrows from 8 to 4 pixels and closes at (-4, 6); the lantern box then stands
        // on its top edge at y = -4.
        p.g("r8m-2,-10l4m-2,10");
        p.fillAt(0, 2);
        p.box(-2, -7, 2, -4);
        p.at(-3, -6);
        p.g(p.C + "l4");
        p.at(3, -6);
        p.g(p.C + "r4");
        return;
      case 'M':  // MARS
        p.ring(0, 0, 8);
        p.letter(OverlayIndex('M'), p.K + "b");
        return;
      case 'N':  // navigation buoy
        p.at(0, -5);
        p.g("u3");
        p.disc(0, -8, 1);
        p.at(-3, -4);
        p.g("r6f2d3l10u3e2");
        p.fillAt(0, -1);
        p.at(-8, 4);
        // Each e1f1 pair is one ripple two pixels wide, and the row of them crosses from x = -8 to
        // 8.
        p.g(p.B + "e1f1e1f1e1f1e1f1e1f1e1f1e1f1e1f1");
        return;
      case 'O':  // rocket
        p.at(0, -8);
        // The body closes at the nose with its base at y = 4, so the flame starts at 5, just
        // outside the filled part.
        p.g("f2d8f2l8e2u8e2");
        p.fillAt(0, -1);
        p.at(-1, 5);
        p.g(p.A + "d2r2u2");
        return;
      case 'Q':  // quake
        p.at(-9, 0);
        p.g("r2e3f6e6f3r2");
        p.at(-9, 5);
        p.g("r18");
        return;
      case 'S':  // satellite
        Satellite(p, true);
        return;
      case 'T':  // thunderstorm
        // Raised by 3, the cloud has its base at y = 1 and leaves the rows below for the flash;
        // rain and sleet are placed the same way.
        Cloud(p, 0, -3);
        p.at(1, 1);
        p.g(p.C + "g2r3g3");
        return;
      case 'U':  // sunny
        p.disc(0, 0, 3);
        p.at(0, -5);
        p.g("u2");
        p.at(0, 5);
        p.g("d2");
        p.at(-6, 0);
        p.g("l2");
        p.at(6, 0);
        p.g("r2");
        p.at(4, -4);
        p.g("e2");
        p.at(-4, -4);
        p.g("h2");
        p.at(4, 4);
        p.g("f2");
        p.at(-4, 4);
        p.g("g2");
        return;
      case 'Y':  // radios
        p.box(-3, -3, 3, 7);
        p.at(2, -3);
        p.g("u5");
        p.at(-1, 0);
        p.g("r2bd2l2");
        return;
      case 'Z':
        p.box(-4, -4, 4, 4);
        p.at(-4, 4);
        p.g("e8");
        return;
      case '\\':
        p.at(0, -4);
        p.g("f4l8e4");
        return;
      case '`':  // rain
        Cloud(p, 0, -3);
        for (int c = -4; c <= 4; c += 4) {
          p.at(c, 3);
          p.g("d1bd2d1");
        }
        return;
      case 'e':  // sleet
        Cloud(p, 0, -3);
        for (int c = -4; c <= 4; c += 4) p.disc(c, 4, 1);
        return;
      case 'i':  // point of interest
        p.box(-4, -5, 4, 5);
        p.at(0, -3);
        p.g("r0bd2d4");
        return;
      case 'k':  // sport utility vehicle
        p.g(p.V + "m-14,-3u4r9f4");
        return;
      case 'o':
        p.ring(0, 0, 3);
        return;
      case 'p':  // partly cloudy
        // The sun comes first, in its own yellow, so that the cloud lies over part of it.
        p.disc(-3, -3, 3, 14);
        Cloud(p, 1, 1);
        return;
      case 'x':  // wreck
        p.g(p.V + "m-12,-3e2r3d3u3r3f3");
        p.at(-5, -5);
        p.g(p.A + "f9");
        p.at(4, -5);
        p.g(p.A + "g9");
        return;
      case 'y':  // skywarn: a storm spotter's binoculars
        p.ring(-5, 2, 4);
        p.ring(5, 2, 4);
        p.at(-1, 1);
        p.g("r2");
        p.at(-7, -1);
        p.g("u3r4d3");
        p.at(3, -1);
        p.g("u3r4d3");
        return;
      case 'z':  // shelter
        p.at(-7, 0);
        p.g("e7f7");
        p.box(-5, 0, 5, 5);
        p.fillAt(0, 2);
        return;
      case ']':  // a letter box on a post, its flag up
        p.at(-6, 1);
        // The box closes at (-6, 1) and is filled before the post and flag, so their strokes
        // cannot get in the way of the fill.
        p.g("u4e2r8f2d4l12");
        p.fillAt(0, -1);
        p.at(0, 1);
        p.g("d6");
        p.at(-3, 7);
        p.g("r6");
        p.at(4, -1);
        p.g(p.A + "u5r3d2l3");
        return;
      case '{':  // fog: a cloud over its banks
        Cloud(p, 0, -4);
        p.at(-9, 3);
        p.g("r18");
        p.at(-7, 6);
        p.g("r14");
        return;
      case 'q':  // a grid square and its subsquares
        // Lines at x = -3 and 3 and at y = -2 and 2 divide the frame into three by three cells.
        p.box(-8, -6, 8, 6);
        p.at(-3, -6);
        p.g("d12");
        p.at(3, -6);
        p.g("d12");
        p.at(-8, -2);
        p.g("r16");
        p.at(-8, 2);
        p.g("r16");
        return;
      case '|':  // stream switch: a toggle with its lever thrown
        p.box(-6, 0, 6, 5);
        p.at(0, 0);
        // The lever runs from the middle of the box to (6, -6), the point where the knob is
        // centred.
        p.g("e6");
        p.disc(6, -6, 1, p.colour == 8 ? 8 : 12);  // the red knob, grey with the rest
        return;
      case '~':  // stream switch: streams crossing inside a ring
        p.ring(0, 0, 8);
        StreamArrows(p, 4);
        return;
      case '}':
        Placeholder(p, true);
        return;
      case '9':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
        p.scr.Ellipse(p.x, p.y, 6, p.colour, 0.75);
        p.letter(OverlayIndex(code), p.K + "b");
        return;
      default:
        break;  // drawn like the primary namesake
    }
  }

  // Serves the primary table, overlay characters and those alternate codes that had no case above.
  // The cases '-', 'j' and 'V' still look at alt to vary the picture.
  switch (code) {
    case '>':
      p.g(p.V + "m-12,-3e2r3d3u3r3f3");
      return;
    case 'P':
      p.g(p.V + "m-12,-3e2r3d3u3r3f3");
      // A letter without a number moves one pixel, so this weaves three adjoining rows of blue
      // over the car without lifting the pen.
      p.g("c9l12dr12dl12");
      return;
    case '_':
    case 'W':
      p.disc(0, 0, 5);
      return;
    case '#':
      p.at(0, 0);
      p.g("dg3lu3h3r3e3rf3r3g3d3lh4");
      p.fill();
      return;
    case '-':
      // The house ends at (2, -3), at the top of its right wall, and the next string carries on
      // from there; another stroke in between would shift what stands on the roof.
      p.g("be2d3l6u4g2e5f5h2");
      if (alt) {
        p.g(p.C + "e2u6r6ud11u10l16ud11");
      } else {
        p.g("u7d2ngf");
      }
      return;
    case 'y':
      p.g("be2d3l6u4g2e5f5h2");
      p.g("u7r4l7g1e2bd2bre2bd2bre2");
      p.fillAt(0, 0);
      return;
    case '+':
      // The cross starts and ends at its inner corner (-2, 2), so the outline is closed before it
      // is filled.
      p.g(p.K + "bg2l4u3r4u3r4d3r4d3l4d3l4u3");
      p.fill();
      return;
    case 'k':
      p.g(p.V + "m-8,-3u2r3f3");
      return;
    case 'v':
      p.g(p.V + "m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      return;
    case 'a':
      p.g(p.V + "m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      p.g("c12bll11dr11");
      return;
    case '=':
      p.g(p.V + "m-14,-3u3l2r6d3r6u3r2d3");
      return;
    case 'j':
      p.g(p.V + "m-14,-2u3r6f3");
      if (alt) p.g(p.C + "e9dg8e5f6e2g2f2e2hg2dh10m-10,+5");
      return;
    case 'u':
    case 'f':
      p.g(p.V + "r2u4r2f2d2l4u4bl2l14");
      p.ring(-4, 3, 2);
      // The truck is common to both codes; only 'f' gets the extra red strokes.
      if (code == 'f') p.g("c12bm-4,-6l3dr3dl3dr3l14dr14dl14");
      return;
    case 'b':
    case '<':
      p.g("bl2uh2l2g2d2f2r2e2ubr4ue2r2f2d2g2l2h2uru6l2r2d2l9h1r2fg3r5e3g2l2");
      // Continues from the point where the shared strokes end, so it has to follow them directly.
      if (code == '<') p.g("u6herfgd7u7f4");
      return;
    case 'Y':
      p.g("l6d2r13e2l8");
      p.g("r2u11g8r8u6f8");
      p.fillAt(1, -3);
      return;
    case 's':
      // The same hull as for 'Y'. It ends at (1, 0), one pixel right of the centre, and the second
      // string builds the upper works from there.
      p.g("l6d2r13e2l8");
      p.g("l4u4r8f3h6");
      p.fillAt(0, -2);
      return;
    case '^':
      p.g(p.R + "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
      p.fill();
      // An angle set by DRAW's TA command holds until it is changed, so it is put back to 0 before
      // the next picture.
      p.g("TA0");
      return;
    case '[':
      p.g("l2g2re2r2m-2,+4g2h2grf2e3f3g2fue2h3m+2,-3f2e2ug2h2euhlgdf");
      return;
    case ']':
      // The frame ends with a blank move back to the centre, ready for the letter.
      p.g("bd3l4u6r8d6l4bu3");
      // Glyph 21 is 'K', as the letters start at 11.
      p.letter(21, p.K + "b");
      return;
    case '.':
      // Glyph 34 is 'X', by the same count.
      p.letter(34, p.K + "b");
      return;
    case ';':
      p.g("l4u2e5f5d2l5");
      p.fillAt(0, -1);
      // The black strokes of colour 0 cut the opening out of the filled tent, so they come after
      // the fill.
      p.g("r2dc0u6d2f4");
      return;
    case '!':
      p.g("c12bd8h10e10f10g10");
      p.at(0, 0);
      p.g(p.K + "bu4lher2fglbu4m-2,-6e2f2m-2,6u6fd2");
      return;
    case ':':
      p.g("c12l9u3r7u8r4d8r7d3l9");
      p.fillAt(0, 1, 12);
      p.at(0, 0);
      p.g("c4dl3u5r6d5l6");
      p.fillAt(0, -2, 4);
      p.at(0, 0);
      p.g(p.C + "g2l5h3u3e3uf3d4gh2u2e5u3e2f2d6f2d2g2lh2u3e6f2d2fd4g3u6");
      return;
    case 'S':
      p.g("lg2e2l3g4e4u6r8d6l4r4f4h4e3f3h3u5g3e3l8g3e3r2du5");
      p.fillAt(0, -3);
      p.at(0, 0);
      p.g(p.R + "bd10d2l3u2l4hu3e5d8u11e2bd3ubu2r2bd3ubu2f2d11u8f5d3gl4d2l3u4");
      p.g("TA0");
      return;
    case '{':
      // Three bars 30 pixels long at y = -8, -2 and 4; the middle one is drawn first.
      p.g("bu2l15r30bu6l30bd12r30");
      return;
    case '%':
      p.g("e5bd5h5bl7d5r3eu3hl3h2d8r16u8l16");
      return;
    case 'Z':
      p.g(p.A + "l4ur3ul3ur5c10r3dl3dr3dl3d2c9r3dl3dr3dl5");
      p.g(p.C + "l3ur3ul3ur3ec8l5u5r10d10l10u6");
      return;
    case 'g':
      p.g(p.R + "bu5g9r4e5f5r4h9c10d9h3e3f3g3uh2e2f2g2" + "TA0");
      return;
    case 'V':
      if (alt) {
        p.g("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3");
      } else {
        // Each u6rd6 paints two neighbouring columns, so the five colours fill columns -3 to 6.
        // The next string puts the white frame around them.
        p.g("bg3c4u6rd6rc14u6rd6rc11u6rd6rc13u6rd6rc9u6rd6");
        p.g("bf2c15r3l17u10r17d10bh2bu2ubu2u");
      }
      return;
    case 'h':
      p.g("u5r10d3l6bl4l6u3r6d5l6u7r16d7l6u5");  // a ham shop front
      return;
    case '/':
      p.disc(0, 0, 3);
      return;
    case 'G':
    case 'q': {
      // A range of zero or less falls back to 64, which also keeps the division below defined.
      const float range = p.st.settings.mapRange > 0 ? p.st.settings.mapRange : 64;
      // The box grows as the map zooms in: at a range of 64 s is 8 pixels for 'G' and 128 for 'q',
      // and half the range doubles both.
      const double s = (code == 'G' ? 512.0 : 8192.0) / range;
      const double k = code == 'G' ? 1 : 2;
      // The centre is not the middle of the box: 'q' reaches 2 x s to the left but s to the right,
      // and both codes reach slightly further up than down.
      p.scr.Box(gfx::ToPixel(p.x - k * s), gfx::ToPixel(p.y - 0.6 * s), gfx::ToPixel(p.x + s),
                gfx::ToPixel(p.y + 0.55 * s), p.colour);
      return;
    }
    case '`':
      p.g("bf2l5e3r4f3l4bu4eh2u4d3f5r4l4u4l5f3g2");
      p.fillAt(0, 2);
      return;
    case 'T':  // slow-scan television
      p.box(-6, -3, 6, 5);
      p.box(-4, -1, 2, 3);
      p.at(0, -3);
      p.g("h4");
      p.at(0, -3);
      p.g("e4");
      return;
    case '(':
      Satellite(p, false);
      return;
    case 'U':  // bus
      p.box(-8, -4, 8, 3);
      p.box(-6, -2, -4, 0);
      p.box(-2, -2, 0, 0);
      p.box(2, -2, 4, 0);
      p.disc(-5, 4, 1);
      p.disc(5, 4, 1);
      return;
    case 'R':  // recreational vehicle
      p.g(p.V + "m-14,-3u5r11f3d3");
      p.at(-4, -4);
      p.g("r3");
      return;
    case 'E':  // eyeball
      p.scr.Ellipse(p.x, p.y, 8, p.colour, 0.45);
      p.disc(0, 0, 2);
      return;
    case 'M':  // a desktop computer with its face
      p.box(-5, -6, 5, 6);
      p.box(-3, -4, 3, 1);
      p.at(-2, 4);
      p.g("r4");
      return;
    case 'K':  // school house
      House(p);
      p.at(-1, 5);
      p.g("u3r2d3");
      p.at(0, -6);
      p.g("u3r3g1h1");  // the bell flag
      return;
    case 'L':  // a personal computer
      p.box(-6, -6, 6, 2);
      p.at(0, 2);
      p.g("d2");
      p.at(-7, 5);
      p.g("r14");
      return;
    case 'N':  // traffic net station: a letter
      p.box(-7, -4, 7, 4);
      p.at(-7, -4);
      // The two flap lines meet at (0, 3), one pixel above the bottom edge.
      p.g("f7e7");
      return;
    case 'O':  // balloon
      p.disc(0, -3, 5);
      p.at(-3, 1);
      // The ropes start at x = -3 and 3 and meet at (0, 4), the middle of the basket's top edge.
      p.g("f3");
      p.at(3, 1);
      p.g("g3");
      p.solid(-1, 4, 1, 6);
      return;
    case 'Q':
      p.at(-9, 0);
      p.g("r2e3f6e6f3r2");
      return;
    case 'X':  // helicopter
      p.at(-8, -5);
      p.g("r16");
      p.at(0, -5);
      p.g("d2");
      p.scr.Ellipse(p.x - 1, p.y, 4, p.colour, 0.6);
      p.fillAt(-1, 0);
      p.at(3, 0);
      p.g("r6u2");
      p.at(-5, 4);
      p.g("r8");
      return;
    case '\\':  // direction finding
      p.at(0, -6);
      p.g("f7l14e7");
      p.disc(0, -1, 1);
      return;
    case 'c':  // incident command post: a flag
      p.at(-4, 6);
      p.g("u12");
      p.at(-3, -6);
      // The notched flag closes at (-3, -6), one pixel right of the pole, so the fill does not
      // touch the pole.
      p.g("r8g3f3l8u6");
      p.fillAt(0, -3);
      return;
    case 'd':  // fire station
      House(p);
      // Filled before the flame is drawn, so that the flame stays visible on the wall.
      p.fillAt(0, 0);
      p.at(0, 4);
      p.g(p.C + "h2u2e2u2f2d2g2");
      return;
    case 'e':  // horse
      p.at(-6, -1);
      p.g("r10d3l10u3");
      p.fillAt(0, 0);
      p.at(-6, 2);
      p.g("d4");
      p.at(-4, 2);
      p.g("d4");
      p.at(2, 2);
      p.g("d4");
      p.at(4, 2);
      p.g("d4");
      p.at(4, -1);
      p.g("e3u2r2f1");
      p.at(-6, -1);
      p.g("g2d3");
      return;
    case 'i':  // island
      p.at(-8, 5);
      // The ground closes at (-8, 5) and is filled before the palm is added.
      p.g("e3r10f3l16");
      p.fillAt(0, 4);
      p.at(0, 2);
      // The trunk ends at (0, -5), and the n before each frond makes them all spring from that
      // point.
      p.g("u7nh3ne3ng2nf2");
      return;
    case 'l':  // laptop
      p.box(-5, -6, 5, 1);
      p.at(-6, 2);
      p.g("r12f1l14e1");
      return;
    case 'm':  // repeater with a range ring
      Mast(p);
      p.ring(0, 0, 9);
      return;
    case 'n':  // network node
      p.disc(0, 0, 2);
      // The links stop about where the outer rings begin: the upper one ends at y = -5, the lowest
      // point of the ring of radius 2 around -7.
      p.g("nu5ng4nf4");
      p.ring(0, -7, 2);
      p.ring(-5, 5, 2);
      p.ring(5, 5, 2);
      return;
    case 'o':  // emergency operations centre
      p.box(-6, -6, 6, 6);
      p.at(-6, -6);
      p.g("f12");
      p.at(6, -6);
      p.g("g12");
      p.disc(0, 0, 2);
      return;
    case 'p':  // rover: a paw print
      p.disc(0, 2, 3);
      p.disc(-5, -2, 1);
      p.disc(-2, -5, 1);
      p.disc(2, -5, 1);
      p.disc(5, -2, 1);
      return;
    case 'r':  // repeater
      Mast(p);
      // The waves are centred on the mast's tip, which Mast puts at (0, -6); the two must move
      // together.
      Waves(p, -6);
      return;
    case 'x':  // an X workstation: a screen showing an X, on a keyboard
      p.box(-6, -6, 6, 3);
      p.at(-3, -4);
      p.g("m+6,+5");
      p.at(3, -4);
      p.g("m-6,+5");
      p.at(-8, 5);
      p.g("r16d1l16");
      return;
    case 'z':  // shelter
      p.at(-7, 0);
      p.g("e7f7");
      p.box(-5, 0, 5, 5);
      p.at(-1, 5);
      p.g("u3r2d3");
      return;
    case '\'':  // small aircraft
      p.at(0, -6);
      p.g("d11bu7l6r12bl6bd6l3r6");
      p.at(-6, -3);
      p.g("r12");
      return;
    case ')':  // wheelchair
      p.ring(0, 3, 4);
      p.at(-2, -5);
      p.g("d5r6d4");
      p.disc(-2, -7, 1);
      return;
    case '*':  // snowmobile
      p.at(-7, 5);
      p.g("r13e2");
      p.at(-5, 4);
      // The body closes at (-5, 4) for the fill, and the rider is then set on its top edge at y =
      // -2.
      p.g("u3e3r4f3d3l10");
      p.fillAt(0, 2);
      p.at(-1, -2);
      p.g("u3");
      p.disc(-1, -6, 1);
      return;
    case ',':  // scouts: a trefoil
      p.ring(-3, -1, 2);
      p.ring(3, -1, 2);
      p.ring(0, -4, 2);
      p.at(0, -2);
      p.g("d7");
      p.at(-3, 3);
      p.g("r6");
      return;
    case '@':  // hurricane
      // The alternate storm has the same two hooks, with a ring in place of this filled eye.
      p.disc(0, 0, 3);
      p.scr.Arc(p.x + 3, p.y, 7, p.colour, kPi * 0.5, kPi);
      p.scr.Arc(p.x - 3, p.y, 7, p.colour, kPi * 1.5, kPi * 2);
      return;
    case 'C':  // canoe
      p.at(-8, -1);
      // The hull closes at (-8, -1) and is filled before the paddle, which ends inside it at (-3,
      // 0).
      p.g("f3r10e3l16");
      p.fillAt(0, 0);
      p.at(3, -6);
      p.g("g6");
      return;
    case '"':
      p.at(0, -4);
      p.g("f4g4h4e4");
      return;
    case '}':
      Placeholder(p, false);
      return;
    case '|':  // stream switch: a knife switch, open
      p.at(-7, 4);
      p.g("r14");
      p.at(-5, 4);
      p.g("u2e8");
      p.disc(-5, 2, 1);
      p.at(5, 4);
      p.g("u3nl1r1");
      return;
    case '~':  // stream switch: streams passing each other
      StreamArrows(p, 7);
      return;
    case '&':
      // The same strokes as '&' in DrawOverlayBase; 'A' below matches its namesake there too.
      p.g(p.K + "bl6E7F7G7H7br8");
      return;
    case '0':
      // The height ratio is a fixed 0.75 here, while DrawOverlayBase divides it by the screen's
      // vertical scale.
      p.scr.Ellipse(p.x, p.y, 5, p.colour, 0.75);
      return;
    case 'A':
      p.g("d3l4u7r9d7l4");
      return;
    default:
      // A code without a picture, such as 'J', ends here and draws nothing.
      break;
  }
}

}  // namespace kivo
