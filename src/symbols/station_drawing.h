#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// What drawing one row came to.
struct UnitDrawn {
  bool near = false;  // in or near the view, and processed
  bool shown = true;  // false when the JUST selection kept it off the map
};

// Draws one StationTable row on the map: symbol in the colour of its state
// and age, label, course vector, dead reckoning, DF line, PHG circle, storm
// radii, area shape. erase: not 0 removes the previous vector first; on
// return it holds the last range-circle radius. mode 2 draws an old position.
UnitDrawn DrwUnit(SymbolParts& st, Platform& p, float& erase, int row, std::string_view filter,
                  int colourIndex, int mode);
// One row as the map shows it now: while the DF plot is on, only DF reports of
// the chosen kind, each as a disk in the colour of its signal strength; else
// the row with the station filter. False when the JUST selection kept it off.
bool DrawStationRow(SymbolParts& st, Platform& p, int row, int mode);
// The DF plot's drawing of one row; rows it leaves out count as drawn.
bool DfPlotRow(SymbolParts& st, Platform& p, int row, int mode);
// The own rows the transmit side sent since the last pass, drawn where they are.
void DrawSentRows(SymbolParts& st, Platform& p);
// False when drawing the row would stop before drawing anything because it
// lies outside the view: a redraw passes such rows at once.
bool StationRowInView(SymbolParts& st, int row);
// Every row, as DrawStationRow draws it.
void DrawAllStations(SymbolParts& st, Platform& p);

// The JUST test of a symbol: "DoD", "DoL", "DoM", "DoW", "DoN" or one symbol.
bool JustMatch(std::string_view symbol, std::string_view filter, int colour);
// Age of a report in hours (0..48) from its state character and time stamp.
float StationAgeHours(const SymbolParts& st, const Platform& p, std::string_view timeText);

struct ScreenPoint {
  float x = 0;
  float y = 0;
};
// The pixel reached from a position going distance nautical miles toward a bearing.
ScreenPoint ProjectPoint(SymbolParts& st, float bearing, float distance, float lon, float lat);

// Keeps other labels off the place where row's symbol will be drawn.
void ReserveSymbolCells(SymbolParts& st, int row);
// A station's label beside its symbol: where it covers no other text, or
// (classic labels) always right of it. key is the station's call.
void DrawCallLabel(SymbolParts& st, Platform& p, float x, float y, std::string_view symbol,
                   float age, char mark, std::string_view label, std::string_view key);

// The top-line banner of an active JUST selection.
void JustBanner(SymbolParts& st, Platform& p);

}  // namespace kivo
