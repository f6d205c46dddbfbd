#pragma once

#include <string>
#include <string_view>

#include "gfx/screen.h"
#include "platform/platform.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// Overlay index of a table character: "1".."9" 1..9, "0" 10, "A".."Z" 11..36,
// "\" 0 (alternate table, no overlay); -1 for "/" and anything else.
int OverlayIndex(char c);

// Reads the 37 overlay glyphs of SYSTEM\CHARS.SYS; 0 or the file error
// (the glyphs stay blank then and overlays draw nothing).
int LoadCharGlyphs(SymbolParts& st, Platform& p);
// Loads the overlay glyphs on first use; a missing file is tried once only.
void EnsureCharGlyphs(SymbolParts& st, Platform& p);
// Overlay glyph k, empty outside 0..36.
const std::string& CharGlyph(const SymbolParts& st, int k);

// Draws the picture of a two-character symbol (table, code) centred on
// pixel (x, y) in an EGA colour. course turns moving things. For the area
// object "\l", colour is 10 x colour + shape type, (x1, course) is the first
// point and width the corridor's half-width.
void DrawSymbol(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, float course, float x1,
                float x, float y, int colour, float width = 0);

// DrawSymbol without the sprite cache: every picture drawn stroke by stroke.
void DrawSymbolDirect(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, float course,
                      float x1, float x, float y, int colour, float width = 0);

}  // namespace kivo
