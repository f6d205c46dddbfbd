#pragma once

#include <array>
#include <string>
#include <vector>

#include "symbols/label_layout.h"
#include "symbols/sprite_cache.h"

namespace kivo {

inline constexpr int kCharGlyphCount = 37;   // overlay glyphs 0..36
inline constexpr int kSymbolNameRows = 136;  // names 0..135; 0 marks the table loaded
inline constexpr int kSymbolMatchRows = 10;  // matches 1..9 used

// Where a station row lies, remembered with the record columns it was read from.
struct RowPlace {
  std::array<char, 18> columns{};  // columns 19..36: latitude, table, longitude
  bool known = false;
  float lat = 0;
  float lon = 0;
};

// What the symbols subsystem keeps between calls.
struct SymbolState {
  // Overlay characters from SYSTEM\CHARS.SYS (blank until loaded).
  std::array<std::string, kCharGlyphCount> charGlyphs{};
  bool charGlyphsLoaded = false;
  bool charGlyphsTried = false;

  // Symbol names from system\Symbols.sys.
  std::array<std::string, kSymbolNameRows> symbolNames{};
  int symbolNameCount = 0;
  std::array<int, kSymbolMatchRows> symbolMatches{};

  // The JUST selection: "" no symbol test, "DoD", "DoL", "DoM", "DoW", "DoN",
  // or one two-character symbol.
  std::string stationFilter;
  int showAllStations = -1;  // -1 no JUST selection active
  int ageGreying = 0;        // stations older than 2 hours in grey
  int replayDots = 0;        // every symbol as "//" while a track replays
  // How stations are drawn, set by the map menus: calls and headings -1 on,
  // 0 off; the DF plot (on, its kind); the PHG circles' mode (0 off).
  int showCalls = -1;
  int showHeadings = -1;
  int dfPlotOn = 0;
  int dfPlotKind = -1;
  int phgPlotMode = 0;

  // The last drawn row and the end of its course vector, for erasing it.
  float lastUnitX = 0;
  float lastUnitY = 0;
  float lastVectorX = 0;
  float lastVectorY = 0;

  // The map cursor's pixel; (0, 0) after a plot: not drawn.
  float cursorX = 0;
  float cursorY = 0;
  bool cursorShown = false;   // the sprite is on the screen now
  bool plotFindDone = false;  // the redraw's hook search has put the cursor on the new map
  // Where the last hook ring was drawn.
  float hookRingX = 0;
  float hookRingY = 0;
  bool hookRingDrawn = false;

  // The position of each station row, so that a redraw passes rows off the view cheaply.
  std::vector<RowPlace> rowPlaces;
  // The pictures of the symbols drawn so far.
  SpriteCache sprites;
  // Where labels and place names stand on the map now.
  LabelLayout labels;

  // The symbol page shifts by a pixel at every call.
  int tablePageOffset = 0;
  // The JUST list page: the row the next page starts at, and its print choice
  // ("O" for the screen only, else a file name).
  int justStartRow = 0;
  std::string justOutputName = "O";
};

}  // namespace kivo
