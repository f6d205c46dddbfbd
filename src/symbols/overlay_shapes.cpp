#include <numbers>

#include "symbols/symbol_tables.h"

namespace kivo {

// The shapes that carry an overlay character; they are filled in the colour
// and the character is drawn over them (black unless said otherwise).
bool DrawOverlayBase(SymbolPen& p, char code, std::string& overlayWord, bool& selfFilled) {
  switch (code) {
    case '0':
      p.scr.Ellipse(p.x, p.y, 5, p.colour,
                    0.75 / (p.st.screen.screenYScale > 0 ? p.st.screen.screenYScale : 1));
      return true;
    case 'A':
      p.g("d3l4u7r9d7l4");
      return true;
    case '>':
      p.g(p.R + "bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4");
      return true;
    case 's':
      p.g(p.R + "bd7l3uhu2hu3eu2eue3f3dfd2fd3gd2gdl2");
      return true;
    case '^':
      p.g(p.R + "bd7l5e2uh2l4e6u2e3f3d2f6l4g2df2l6");
      return true;
    case '#':
      p.g("d2rg4lu4h4r4e4rf4r4g4d4lh5");
      return true;
    case 'v':
      p.g("d3l2g2lh2l1u7r12f4d3l1g2lh2l4");
      return true;
    case 'u':
      p.g("d3rg2lh2lg2lh2lu7r16d5r2u4r2f3d3l1g2lh2l5");
      return true;
    case 'n':
      p.g(p.R + "bd3l9e9f9l9");
      return true;
    case 'W':
    case '_':
      p.ring(0, 0, 6);
      overlayWord = "c15b";
      return true;
    case 'a':
      // A red ring filled in the colour, a blue diamond in it, a white character.
      p.ring(0, 0, 10, 4);
      p.fillAt(0, -1, p.colour, 4);
      p.at(0, 0);
      p.g("c1bgbl6E7F7G7H7br8");
      p.fillAt(0, -1, 1, 1);
      overlayWord = "c15b";
      selfFilled = true;
      return true;
    case 'c':
      p.disc(0, 0, 11, 1);
      p.at(0, 0);
      p.g(p.K + "bd4l9e9f9l9");
      overlayWord = "c4b";
      return true;
    case '&':
      p.g(p.K + "bl6E7F7G7H7br8");
      return true;
    default:
      return false;
  }
}

}  // namespace kivo
