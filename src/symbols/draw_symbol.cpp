#include "symbols/draw_symbol.h"

#include <cmath>
#include <vector>

#include "symbols/sprite_cache.h"
#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

// Digits and letters of the primary table that are drawn as numbered symbols.
constexpr std::string_view kNumbered = "0123456789BDFIJ";

const std::string kNoGlyph;

}  // namespace

int OverlayIndex(char c) {
  // Digits 1 to 9 keep their value, 0 takes 10, and letters run from 11 for A to 36 for Z. The
  // backslash gets 0, a valid index, so only -1 means no overlay.
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  if (c >= 'A' && c <= 'Z') return c - 54;
  if (c == '\\') return 0;
  return -1;
}

void EnsureCharGlyphs(SymbolParts& st, Platform& p) {
  if (st.symbols.charGlyphsLoaded || st.symbols.charGlyphsTried) return;
  st.symbols.charGlyphsTried = true;
  LoadCharGlyphs(st, p);
}

int LoadCharGlyphs(SymbolParts& st, Platform& p) {
  std::vector<std::string> lines;
  const int rc = p.files.ReadLines("SYSTEM\\CHARS.SYS", lines);
  st.symbols.sprites.Clear();  // the overlays drawn so far used the old glyphs
  if (rc != 0) return rc;
  for (int k = 0; k < kCharGlyphCount; ++k) {
    st.symbols.charGlyphs[static_cast<size_t>(k)] =
        k < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k)] : std::string();
  }
  st.symbols.charGlyphsLoaded = true;
  return 0;
}

const std::string& CharGlyph(const SymbolParts& st, int k) {
  if (k < 0 || k >= kCharGlyphCount) return kNoGlyph;
  return st.symbols.charGlyphs[static_cast<size_t>(k)];
}

int SymbolTurn(float course) {
  // Turns are whole degrees from -360 to 0: course 90 gives -90 and 90.5 gives -91. A course that
  // is negative, above 360 or not finite draws unturned.
  int turn = std::isfinite(course) ? static_cast<int>(std::floor(-course)) : 0;
  if (turn > 0 || turn < -360) turn = 0;
  return turn;
}

void DrawSymbolPicture(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, int turn, int x,
                       int y, int colour, SpriteRecording* rec) {
  char table = symbol.size() > 0 ? symbol[0] : ' ';
  char code = symbol.size() > 1 ? symbol[1] : ' ';
  colour &= 15;
  SymbolPen p{st, scr, x, y, colour, {}, {}, {}, {}, {}, {}, rec};
  p.K = "c" + std::to_string(colour);
  if (colour == 8) {
    p.A = p.B = p.C = "c8";
  } else {
    p.A = "c12";
    p.B = colour == 14 ? "c14" : "c15";
    p.C = "c14";
  }
  p.V = "l7dr14dl14r14u2l7g4l2h2r9f2r2e2";

  if (table == '/') {
    const size_t i = kNumbered.find(code);
    if (i != std::string_view::npos) {
      table = code;
      code = i < 9 ? '0' : 'A';
    }
  }
  p.R = "TA" + std::to_string(turn);
  int ov = OverlayIndex(table);
  if (symbol.size() > 1 && symbol[0] == '/' && symbol[1] == '&') ov = 17;

  scr.Pset(p.x, p.y, colour);
  std::string overlayWord = "c0b";
  bool fill = false, selfFilled = false;
  if (ov != -1) {
    fill = DrawOverlayBase(p, code, overlayWord, selfFilled);
  } else if (code == '&') {
    p.g(p.K + "bl6E7F7G7H7br8");
    fill = true;
  }
  if (fill) {
    scr.Draw("TA0");
    if (!selfFilled) p.fill();
    scr.Preset(p.x + 1, p.y);
    p.g(overlayWord);
    p.g(CharGlyph(st, ov));
  } else if (table == '\\' && kAlternateCodes.find(code) != std::string_view::npos) {
    DrawAlternatePicture(p, code);
  } else {
    DrawPicture(p, table, code);
  }
  if (code == 'W') p.ring(0, 0, 9);
  // A turn must not outlive its symbol, nor a fraction of a pixel in the pen.
  scr.Draw("TA0");
  scr.MovePen(scr.penX(), scr.penY());
}

void DrawSymbolDirect(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, float course,
                      float x1, float xf, float yf, int colour, float width) {
  if (symbol.size() > 1 && symbol[0] == '\\' && symbol[1] == 'l') {
    DrawAreaObject(scr, course, x1, xf, yf, colour, width);
    return;
  }
  DrawSymbolPicture(st, scr, symbol, SymbolTurn(course), gfx::ToPixel(xf), gfx::ToPixel(yf), colour,
                    nullptr);
}

void DrawSymbol(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, float course, float x1,
                float xf, float yf, int colour, float width) {
  if (symbol.size() > 1 && symbol[0] == '\\' && symbol[1] == 'l') {
    DrawAreaObject(scr, course, x1, xf, yf, colour, width);
    return;
  }
  const int turn = SymbolTurn(course);
  const int x = gfx::ToPixel(xf), y = gfx::ToPixel(yf);
  if (PutCachedSymbol(st, scr, symbol, turn, x, y, colour)) return;
  DrawSymbolPicture(st, scr, symbol, turn, x, y, colour, nullptr);
}

}  // namespace kivo
