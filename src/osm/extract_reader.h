#pragma once

#include <functional>
#include <string>

#include "osm/extract.h"

namespace kivo {

// Told now and then how far the reading is: ways so far and the share of the
// file read (0 to 1) in the current pass of the two.
using OsmReadProgress = std::function<void(int pass, int64_t ways, double done)>;

// Reads an .osm.pbf (or .osm, .osm.bz2, .osm.gz) extract, streaming: node
// positions go to a sparse index in a temporary file, only the ways and
// places the maps draw are kept. False, with the reason, when the file
// cannot be read whole (missing, damaged, truncated, not OSM data).
bool ReadOsmExtract(const std::string& path, OsmExtract& out, std::string& whyNot,
                    const OsmReadProgress& progress = {});

}  // namespace kivo
