#pragma once

#include <functional>
#include <string>

#include "osm/tiles.h"

namespace kivo {

class Files;
class Clock;

// The names an import's files go by in the home.
std::string OsmListName(const std::string& name);    // "MAPLISTS\NAME.OSM"
std::string OsmTilePrefix(const std::string& name);  // "OSM-NAME-"

// The import's NAME from the operator's word, else from the extract's file
// name: letters and digits, upper case, at most 8; empty when none is left.
std::string OsmImportName(const std::string& given, const std::string& extractPath);

struct OsmImportResult {
  int code = 0;         // 0, or the failure's code
  std::string message;  // the summary, or why nothing was written
};

// Reads the extract, cuts it into maps and writes them with their map list
// into the home, replacing an earlier import of the same name and nothing
// else. Nothing in the home changes when the extract cannot be read or has
// no roads. `status` is handed the progress line as it changes.
OsmImportResult ImportOsm(Files& files, const Clock& clock, const std::string& extractPath,
                          const std::string& name,
                          const std::function<void(const std::string&)>& status = {});

}  // namespace kivo
