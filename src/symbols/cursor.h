#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The yellow ring that the cursor is drawn with (by exclusive-or).
void MakeCursorSprite(State& st, Platform& p);
// Draws or removes the cursor at (cursorX, cursorY); nothing near the edges.
void DrawCursor(State& st, Platform& p);
// After st.view.cursorLat/cursorLon changed: moves the sprite and shows the position.
void MoveCursor(State& st, Platform& p);
// Puts the cursor at a position and draws it there.
void MoveCursorTo(State& st, Platform& p, float lat, float lon);
// A map plot has cleared the screen: the cursor is no longer on it.
void ForgetCursor(State& st);
// After a map plot: the cursor back at the centre of the new view.
void CentreCursor(State& st, Platform& p);

// The hook key: hooks (or releases) the highest row under the cursor.
void FindAtCursor(State& st, Platform& p);
// After a map plot: the hooked station looked up again on the new picture.
void FindAtCursorAfterPlot(State& st, Platform& p);
// The bottom lines about a row, the hook ring and range and bearing.
void ShowHooked(State& st, Platform& p, int row);
// Steps from row index by direction (+1 or -1) to the next station in view.
void StepStation(State& st, Platform& p, int index, int direction);
// Keeps a tracked station inside a window around the centre; true when the view moved.
bool AutoTrack(State& st, float lat, float lon);
// The tracking check of a "T" row (the report being stored, when it is this
// row's): true when the view had to follow it.
bool TrackLeftView(State& st, int row);

struct RangeBearingResult {
  float bearing = 0;   // degrees from the centre to the cursor
  float distance = 0;  // statute miles (kilometres with metric units)
};
// The centre-to-cursor readout; rings draws the four range rings as well.
RangeBearingResult RangeBearing(State& st, Platform& p, bool rings);

}  // namespace kivo
