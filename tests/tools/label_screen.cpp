/*
 * Works out which labels a view of a map shows and in which text cells, then looks for two that
 * collide. ViewAt builds the projection, PrintedLabels runs the labels through it, and FirstClash
 * compares the resulting cells pair by pair; KeptClear says beforehand whether a view is one that
 * has to be free of clashes.
 */
#include "label_screen.h"

#include <algorithm>
#include <cmath>

namespace kivo::test {

namespace {
constexpr float kRowHeight = 14;
constexpr int kTextRows = 25;
}  // namespace

Projection ViewAt(double lat, double lonW, double range) {
  Projection pr;
  pr.centerLat = static_cast<float>(lat);
  pr.centerLon = static_cast<float>(lonW);
  pr.mapRange = static_cast<float>(range);
  pr.mapScaleK = 10000 / pr.mapRange;
  pr.aspectX = kAspect * std::cos(pr.centerLat / 57.296f);
  return pr;
}

bool KeptClear(const mapconv::MapCoverage& map, double lat, double lonW, double range) {
  if (std::fabs(lat) > std::max(mapconv::kMostPolewardView, std::fabs(map.lat))) return false;
  // The offset from the map's centre plus the view's range must stay below the map's range. On a
  // 128 map a view one degree north at range 64 passes, 60 + 64 = 124, but at range 128 even the
  // map's own centre fails.
  return std::fabs(lat - map.lat) * 60 + std::fabs(lonW - map.lonW) * 45 * std::cos(lat / 57.296) +
             range <
         map.range;
}

std::vector<PrintedLabel> PrintedLabels(const std::vector<MapLabelData>& labels,
                                        const Projection& view) {
  std::vector<PrintedLabel> out;
  for (const MapLabelData& l : labels) {
    if (view.mapRange > l.range) continue;
    float x = Xval(view, l.lon), y = Yval(view, l.lat);
    float len = static_cast<float>(l.text.size());
    if (!(2 * kRowHeight < y && y < (kTextRows - 1) * kRowHeight && len * 8 + 8 < x && x < 632)) {
      continue;
    }
    // The text ends just left of x: four letters at x = 400 start in column 400 / 8 - 4 = 46 and
    // fill 46 to 49.
    out.push_back({l.text, static_cast<int>(std::lrint(y / kRowHeight)),
                   static_cast<int>(std::lrint(x / 8 - len))});
  }
  return out;
}

std::string FirstClash(const std::vector<PrintedLabel>& printed) {
  for (std::size_t i = 0; i < printed.size(); ++i) {
    for (std::size_t j = i + 1; j < printed.size(); ++j) {
      const PrintedLabel& a = printed[i];
      const PrintedLabel& b = printed[j];
      if (a.row != b.row) continue;
      int aEnd = a.col + static_cast<int>(a.text.size());  // the cell after the text
      int bEnd = b.col + static_cast<int>(b.text.size());
      // Using <= makes touching count as a clash. "Home" in column 10 ends at 14, so a label
      // starting at 14 clashes and one at 15, a blank cell away, does not.
      if (a.col <= bEnd && b.col <= aEnd) {
        return "\"" + a.text + "\" and \"" + b.text + "\" on row " + std::to_string(a.row);
      }
    }
  }
  return "";
}

}  // namespace kivo::test
