#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "station/state.h"

namespace kivo {

// What changed in the station table since the last look, for the live web
// map: a GeoJSON feature for each station new or changed, and
// {"removed":"CALL"} for each one gone (or without a position now).
class StationChanges {
 public:
  std::vector<std::string> Take(const State& st);

 private:
  std::unordered_map<std::string, std::uint64_t> seen_;  // call -> the record's hash
};

}  // namespace kivo
