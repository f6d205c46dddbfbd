#pragma once

#include "platform/platform.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// The yellow ring that the cursor is drawn with (by exclusive-or).
void MakeCursorSprite(SymbolParts& st, Platform& p);
// Draws or removes the cursor at (cursorX, cursorY); nothing near the edges.
void DrawCursor(SymbolParts& st, Platform& p);
// After st.view.cursorLat/cursorLon changed: moves the sprite and shows the position.
void MoveCursor(SymbolParts& st, Platform& p);
// Puts the cursor at a position and draws it there.
void MoveCursorTo(SymbolParts& st, Platform& p, float lat, float lon);
// A map plot has cleared the screen: the cursor is no longer on it.
void ForgetCursor(SymbolParts& st);
// After a map plot: the cursor back at the centre of the new view.
void CentreCursor(SymbolParts& st, Platform& p);

// The hook key: hooks (or releases) the highest row under the cursor.
void FindAtCursor(SymbolParts& st, Platform& p);
// After a map plot: the hooked station looked up again on the new picture.
void FindAtCursorAfterPlot(SymbolParts& st, Platform& p);
// The bottom lines about a row, the hook ring and range and bearing.
void ShowHooked(SymbolParts& st, Platform& p, int row);
// Steps from row index by direction (+1 or -1) to the next station in view.
void StepStation(SymbolParts& st, Platform& p, int index, int direction);
// Keeps a tracked station inside a window around the centre; true when the view moved.
bool AutoTrack(SymbolParts& st, float lat, float lon);
// The tracking check of a "T" row (the report being stored, when it is this
// row's): true when the view had to follow it.
bool TrackLeftView(SymbolParts& st, int row);

struct RangeBearingResult {
  float bearing = 0;   // degrees from the centre to the cursor
  float distance = 0;  // statute miles (kilometres with metric units)
};
// The centre-to-cursor readout; rings draws the four range rings as well.
RangeBearingResult RangeBearing(SymbolParts& st, Platform& p, bool rings);

}  // namespace kivo
