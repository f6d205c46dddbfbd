#pragma once

// Where the station prints map labels, worked out with its own projection,
// so the converter's placement can be checked against the screen.

#include <string>
#include <vector>

#include "core/projection.h"
#include "map_labels.h"
#include "maps/map_writer.h"

namespace kivo::test {

struct PrintedLabel {
  std::string text;
  int row = 0;
  int col = 0;  // of the first character
};

// The view centred at a point (west positive) at a range, on the 350-line screen.
Projection ViewAt(double lat, double lonW, double range);

// A view centred here at this range chooses the map, and the map's labels
// are meant to stay apart in it.
bool KeptClear(const mapconv::MapCoverage& map, double lat, double lonW, double range);

// The labels shown at the view's range, in the cells the map plot prints them.
std::vector<PrintedLabel> PrintedLabels(const std::vector<MapLabelData>& labels,
                                        const Projection& view);

// The first two labels that share a cell or touch on a row; empty when none do.
std::string FirstClash(const std::vector<PrintedLabel>& printed);

}  // namespace kivo::test
