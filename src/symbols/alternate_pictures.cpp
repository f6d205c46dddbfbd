#include <cmath>
#include <numbers>

#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

constexpr double kPi = std::numbers::pi;

// Two small filled circles side by side, the start of several weather marks.
void TwoDrops(SymbolPen& p) {
  p.disc(-6, 0, 3);
  p.disc(6, 0, 3);
  p.at(0, 0);
}

}  // namespace

bool DrawAlternatePicture(SymbolPen& p, char code) {
  switch (code) {
    case '"':
      TwoDrops(p);
      return true;
    case 'D':  // drizzle: two drops with tails
      TwoDrops(p);
      p.g("r5d4g2l2bl12r2e2u4");
      return true;
    case 'F':  // freezing rain: drops under two arcs
      TwoDrops(p);
      p.scr.Arc(p.x - 6, p.y, 6, p.colour, 0.2, kPi - 0.2);
      p.scr.Arc(p.x + 6, p.y, 6, p.colour, 0.2, kPi - 0.2);
      return true;
    case 'I':  // rain shower: a drop over a cloud wedge
      p.disc(0, 0, 3);
      p.g("bd14m-6,-10r12m-6,10");
      return true;
    case 'G':  // snow shower
      p.g("bu6nu3ne2nr4nf2nd3ng2nl4nh2bd14m-6,-10r12m-6,10");
      return true;
    case 'J':  // lightning
      p.g("ne6f7u3g3r3");
      return true;
    case 'H':  // haze
      p.g("br6bu3m-12,+6l4h2u2e2r4m+12,+6r4e2u2h2l4");
      return true;
    case 'E':  // smoke
      p.g("bd6bl6u10erf2re2rf2re2rf");
      return true;
    case 'b':  // blowing dust
      p.g("d8u16f3l6e3d7br3h2l3g2df2r3f2dg2l3h2");
      return true;
    case 'd': {  // a DX spot: a ring whose size follows the map range
      const float range = p.st.settings.mapRange;
      const double r = range > 64 ? 32768.0 / range : 32760.0;
      p.scr.Circle(gfx::ToPixel(p.x + 0.6 * r), gfx::ToPixel(p.y - 0.2 * r), gfx::ToPixel(r),
                   p.colour);
      return true;
    }
    case 'B':  // blowing snow
      p.g("d6u12f3l6e3d6l9r17h3d6e3");
      return true;
    case 'C':  // coast guard: a filled disc in a red ring, a white lifebuoy mark
      p.ring(0, 0, 9, 12);
      p.disc(0, 0, 7);
      p.at(0, 0);
      p.g("bg2c15l4h2u2euhu2e2r3fr3er3f2d2gdfd2g2l2hl3");
      return true;
    case ':':  // hail
      p.g("r4l8m+4,7m+4,-7bu3l8e4f4");
      return true;
    case ';':  // park
      p.g("e2l2r5l2f2bl8u11m-4,7r8m-4,-7");
      return true;
    case '[':  // wall cloud
      p.g("bl6u4d4e3f3u6d6br2r4l4u5m+4,-2be2d11l16u7m+16,-5");
      return true;
    case 'w':  // flooding: rows of waves
      for (int row = -4; row <= 4; row += 4) {
        p.at(-8, row);
        p.g("e2f2e2f2e2f2e2f2");
      }
      return true;
    case 'm':  // a sign for a short text
      p.g("l2u16r28d16l27");
      return true;
    case '<':  // advisory flag
      p.g("c12bm+3,+7m-7,-16r8g5");
      p.fillAt(0, -8, 12);
      return true;
    case 'g':  // gale: two flags
      p.g("c12bm+3,+7m-7,-16r8g5");
      p.fillAt(0, -8, 12);
      p.at(-1, -4);
      p.g("c12d2r6g5");
      p.fillAt(1, -1, 12);
      return true;
    case 't':  // tornado: a narrowing funnel
      p.at(-7, -6);
      p.g("r14g2l10g2r6g2l2g2");
      p.at(-7, -6);
      p.g("f2");
      return true;
    case 'f':  // funnel cloud: letters and a spiral
      p.g("bl6u3r3l3u3r4br2r4l4d6r4");
      p.ring(0, 4, 2);
      p.ring(1, 5, 4);
      p.ring(2, 6, 6);
      return true;
    default:
      return false;
  }
}

}  // namespace kivo
