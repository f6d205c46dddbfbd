#include "station/web_tracks.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "station/web_snapshot.h"
#include "text/text.h"

namespace kivo {

std::string TracksJson(const State& st) {
  std::map<std::string, std::string> tracks;
  const int last = std::clamp(st.tables.trackCount, 0, kTrackRows - 1);
  for (int i = 1; i <= last; ++i) {
    const Record80& r = st.tables.trackHistory[static_cast<std::size_t>(i)];
    const std::string call(text::TrimRight(r.Get(rec::kCall)));
    double lat = 0, lon = 0;
    if (call.empty() || !RecordLatLon(r, lat, lon)) continue;
    char point[48];
    std::snprintf(point, sizeof point, "[%.5f,%.5f]", lon, lat);
    std::string& track = tracks[call];
    track += (track.empty() ? "" : ",") + std::string(point);
  }
  std::string out = "{";
  for (const auto& [call, track] : tracks)
    out += (out.size() > 1 ? "," : "") + JsonString(call) + ":[" + track + "]";
  return out + "}\n";
}

}  // namespace kivo
