#pragma once

// Place labels for the map converter: the text each town is shown by and the
// range below which it is shown, chosen so that labels drawn together on the
// station's screen never print over one another.

#include <string>
#include <string_view>
#include <vector>

#include "maps/map_writer.h"

namespace kivo::mapconv {

struct Town {
  std::string name;  // e.g. "Washington, D.C."
  double lat = 0;    // north positive
  double lonW = 0;   // west positive, within 180 degrees of the map's centre
  long population = 0;
  bool capital = false;  // of a country
};

// The index entry a map is chosen by: views whose whole range lies within
// `range` miles of this centre.
struct MapCoverage {
  double lat = 0;
  double lonW = 0;
  double range = 0;
};

inline constexpr int kMaxLabels = 199;
inline constexpr std::size_t kLabelChars = 12;
// The closest range the station draws a map of ordinary scale at.
inline constexpr double kClosestRange = 0.125;
// Labels are kept apart in views centred no further from the equator than
// this or the map's own centre; further out a degree of longitude narrows
// without end.
inline constexpr double kMostPolewardView = 60;

// Plain ASCII without commas or a leading symbol marker; not yet cut.
std::string LabelText(std::string_view name);

// One text per town, in the towns' order: the name when it fits, else a
// shorter form of it ("Washington" for "Washington, D.C.", "N Bethesda")
// that no other town of the same map of a tenth its size or more goes by,
// else the name cut.
std::vector<std::string> LabelTexts(const std::vector<Town>& towns);

// The widest range a town of this size is labelled at, however lonely.
double ImportanceRange(long population, bool capital);

// The largest power-of-two range at which the station chooses a map of this
// index range (a map is chosen only while the view lies strictly inside it).
double WidestRange(double indexRange);

// Labels for a map, the more important towns first: each gets the widest
// power-of-two range, from the map's widest down to the closest, at which it
// clears every label already shown there. Towns that never clear, and those
// past the label capacity, are left out.
std::vector<MapLabelData> PlaceLabels(const MapCoverage& map, std::vector<Town> towns);

}  // namespace kivo::mapconv
