#pragma once

#include <cstdint>
#include <string>

namespace kivo::bench {

// A made-up street grid as an OpenStreetMap extract: rows x columns of
// nodes `stepDeg` apart from (lat0, lon0), every other node a little off the
// line so the streets cannot be drawn as straight lines; ways of
// `segments` segments along the rows and columns, every tenth row a main
// road and every hundredth a motorway, named streets, and a town every
// half degree. Returns the number of ways written; throws on a write error.
int64_t WriteSyntheticExtract(const std::string& path, int rows, int columns, double lat0,
                              double lon0, double stepDeg, int segments);

}  // namespace kivo::bench
