#pragma once

#include <array>
#include <string>
#include <vector>

#include "maps/map_writer.h"
#include "osm/extract.h"

namespace kivo {

// One map of an import: an index entry (centre and range) and its file's data.
struct OsmTile {
  OsmDetail detail = OsmDetail::kStreet;
  float lat = 0;
  float lon = 0;  // west positive
  float range = 0;
  MapData map;
};

struct OsmTileReport {
  std::array<int, kOsmDetails> cells{};  // cells of each detail with something to draw
  std::array<int, kOsmDetails> kept{};   // of them, written as tiles
  int linesDropped = 0;                  // polylines left out to stay within the record budget
};

// Cuts the extract into tiles of each detail, at most `room` of them (the
// widest details first, then the street tiles holding the most streets),
// each within the loader's record and label budget.
std::vector<OsmTile> CutOsmTiles(const OsmExtract& x, int room, OsmTileReport& report);

// A name as the screen's character set can print it, cut to `width`: UTF-8
// letters CP437 has become its codes, others '?'; commas become blanks and
// a leading '$' or '#' (a symbol marker) is dropped.
std::string OsmLabelText(std::string_view utf8, std::size_t width = 12);

}  // namespace kivo
