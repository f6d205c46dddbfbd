#include "station/map_changes.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "station/web_snapshot.h"

namespace kivo {

std::vector<std::string> StationChanges::Take(const State& st) {
  std::vector<std::string> out;
  std::unordered_set<std::string> present;
  const int last = std::clamp(st.tables.stationCount, 0, st.tables.StationCapacity() - 1);
  for (int row = 0; row <= last; ++row) {
    const Record80& r = st.tables.stationRecord[static_cast<std::size_t>(row)];
    std::string_view call = r.Get(rec::kCall);
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    if (call.empty()) continue;
    const std::string key(call);
    const std::uint64_t hash = std::hash<std::string_view>{}(r.view());
    auto [it, added] = seen_.try_emplace(key, hash);
    if (!added && it->second == hash) {
      present.insert(key);
      continue;
    }
    it->second = hash;
    std::string feature = StationFeature(r);
    if (feature.empty()) continue;  // no position: said as removed below
    present.insert(key);
    out.push_back(std::move(feature));
  }
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (present.count(it->first) != 0) {
      ++it;
      continue;
    }
    out.push_back("{\"removed\":" + JsonString(it->first) + "}");
    it = seen_.erase(it);
  }
  return out;
}

}  // namespace kivo
