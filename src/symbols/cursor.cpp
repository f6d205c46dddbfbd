#include "symbols/cursor.h"

#include "core/lat_lon_format.h"
#include "gfx/screen.h"

namespace kivo {

void MakeCursorSprite(SymbolParts& st, Platform& p) {
  gfx::Screen& scr = p.screen;
  // Drawn in the screen's corner, which is put back afterwards.
  const gfx::Sprite under = scr.Get(0, 0, 8, 6);
  scr.FillBox(0, 0, 8, 6, 0);
  scr.Circle(4, 3, 4, 14);
  st.screen.cursorSprite = scr.Get(0, 0, 8, 6);
  scr.FillBox(0, 0, 8, 6, 0);
  scr.PutXor(0, 0, under);
}

void DrawCursor(SymbolParts& st, Platform& p) {
  SymbolState& ss = st.symbols;
  const float bottom = 343 * st.screen.screenYScale;
  if (!(4 < ss.cursorX && ss.cursorX < 635 && 3 < ss.cursorY && ss.cursorY < bottom)) return;
  if (st.screen.cursorSprite.width == 0) MakeCursorSprite(st, p);
  p.screen.PutXor(gfx::ToPixel(ss.cursorX) - 4, gfx::ToPixel(ss.cursorY) - 3,
                  st.screen.cursorSprite);
  ss.cursorShown = !ss.cursorShown;
}

void ForgetCursor(SymbolParts& st) {
  st.symbols.cursorX = 0;
  st.symbols.cursorY = 0;
  st.symbols.cursorShown = false;
}

void MoveCursorTo(SymbolParts& st, Platform& p, float lat, float lon) {
  st.view.cursorLat = lat;
  st.view.cursorLon = lon;
  MoveCursor(st, p);
}

void CentreCursor(SymbolParts& st, Platform& p) {
  // The hook search of the same redraw has already drawn it on the new picture.
  if (!st.symbols.plotFindDone) ForgetCursor(st);
  st.symbols.plotFindDone = false;
  MoveCursorTo(st, p, st.settings.centerLat, st.settings.centerLon);
}

void FindAtCursorAfterPlot(SymbolParts& st, Platform& p) {
  ForgetCursor(st);  // the plot has cleared it
  st.symbols.plotFindDone = true;
  FindAtCursor(st, p);
}

void MoveCursor(SymbolParts& st, Platform& p) {
  if (st.screen.textScreen) return;
  SymbolState& ss = st.symbols;
  if (ss.cursorShown) DrawCursor(st, p);
  ss.cursorX =
      320 + (st.settings.centerLon - st.view.cursorLon) * st.view.mapScaleK * st.view.aspectX;
  ss.cursorY = st.screen.screenYCenter + (st.settings.centerLat - st.view.cursorLat) *
                                             st.view.mapScaleK * st.screen.screenYScale;
  DrawCursor(st, p);
  const std::string text = FormatLatLon(st.view.cursorLat, st.view.cursorLon);
  p.screen.PrintAt(2, 3, text.substr(0, 8), st.settings.foreColour);
  p.screen.PrintAt(3, 2, text.substr(9, 9), st.settings.foreColour);
}

}  // namespace kivo
