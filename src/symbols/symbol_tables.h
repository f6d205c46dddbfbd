#pragma once

#include <string>

#include "gfx/screen.h"
#include "symbols/symbol_pen.h"

namespace kivo {

// The codes that may carry an overlay character.
inline constexpr std::string_view kOverlayCodes = "#&0>A_W^acnsuv";
// The alternate-table codes with pictures of their own (weather and signs).
inline constexpr std::string_view kAlternateCodes = "\"<gBCDbEFGHIJ:;[tfwlmd";

// The base shape an overlay character sits on. Returns false for a code that
// has none. overlayWord is the colour word the character is drawn in;
// selfFilled is set when the shape has done its own fills.
bool DrawOverlayBase(SymbolPen& p, char code, std::string& overlayWord, bool& selfFilled);

// The weather and special pictures of the alternate table; false when the
// code has none.
bool DrawAlternatePicture(SymbolPen& p, char code);

// Every other picture, by table and code.
void DrawPicture(SymbolPen& p, char table, char code);

// The turn a course gives a moving picture, in degrees (-360..0).
int SymbolTurn(float course);

// A symbol's picture (not the area object) centred on a pixel; rec notes
// what the drawing depends on while the sprite cache records it.
void DrawSymbolPicture(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, int turn, int x,
                       int y, int colour, SpriteRecording* rec);

// Puts the cached sprite of the picture when it stands for drawing it here
// (recording it first when new); false when the picture must be drawn.
bool PutCachedSymbol(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, int turn, int x,
                     int y, int colour);

// The area object "\l": colourArg = 10 x colour + shape type; (x, y) the
// second point, (x1, y1) the first, width the corridor half-width.
void DrawAreaObject(gfx::Screen& scr, float y1, float x1, float x, float y, int colourArg,
                    float width);

}  // namespace kivo
