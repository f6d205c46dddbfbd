#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/screen.h"

namespace kivo {

inline constexpr int kLabelGridRows = 43;

// A label's text cells: row and first column 1-based, len characters.
struct LabelCells {
  int row = 0;
  int col = 0;
  int len = 0;
};

// Where the map's texts stand, so that station labels go where they cover
// no other label, place name or box, and a moved station's old label can be
// taken away with the map put back under it.
struct LabelLayout {
  bool classic = false;  // labels exactly as of old: beside the symbol, over anything
  int textRows = 25;
  int cellHeight = 14;
  // Per text cell: 0 free, 1 a place name or box, 2 a station label.
  std::array<std::uint8_t, kLabelGridRows * gfx::kColumns> cells{};
  struct Placed {
    std::string key;  // the station's call, which outlives row moves
    LabelCells at;
    std::uint32_t hash = 0;  // of key, compared first: every move looks its label up
  };
  std::vector<Placed> placed;
  std::vector<LabelCells> places;  // the place names drawn, as they were drawn
  gfx::Sprite base;                // the map as plotted, before any station was drawn on it
};

// Forgets every label: the map is being drawn anew.
void ResetLabels(LabelLayout& layout, int textRows, int cellHeight);
// A box stands in these cells; station labels keep off them.
void ReserveCells(LabelLayout& layout, LabelCells at);
// A place name stands in these cells; station labels keep off them.
void NotePlaceName(LabelLayout& layout, LabelCells at);
// Keeps the picture of the map just plotted, to put back under old labels.
void KeepMapBase(LabelLayout& layout, const gfx::Screen& screen);
// Takes the station's label off the map, putting the map back under it.
void RemoveStationLabel(LabelLayout& layout, gfx::Screen& screen, std::string_view key);
// The text cells a symbol drawn at pixel x, y covers.
struct SymbolCells {
  int top = 0, bottom = 0;  // text rows
  int left = 0, right = 0;  // text columns
};
SymbolCells CellsOfSymbol(const LabelLayout& layout, float x, float y);
// A station's symbol stands here: other stations' labels keep off it.
void ReserveSymbol(LabelLayout& layout, const SymbolCells& at);
// The first free place for a label of classic.len characters beside a
// symbol: its classic place (right of it), left of it, above, below. None
// when all are taken.
std::optional<LabelCells> FindLabelPlace(const LabelLayout& layout, LabelCells classic,
                                         const SymbolCells& symbol);
// Notes the station's label in these cells.
void NoteStationLabel(LabelLayout& layout, std::string_view key, LabelCells at);

}  // namespace kivo
