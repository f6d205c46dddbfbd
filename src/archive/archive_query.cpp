#include "archive/archive_query.h"

#include <cctype>

namespace kivo {

ArchiveStatus ReadArchive(const std::string& hostPath, const std::string& call, int64_t since,
                          int64_t until, std::vector<ArchiveLine>& out, std::string& why,
                          std::size_t limit) {
  ArchiveDb db;
  const ArchiveStatus status = db.Open(hostPath, false, false, why);
  if (status != ArchiveStatus::kOk) return status;
  std::string upper = call;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return db.Lines(upper, since, until, limit, out, why);
}

TrackSet ArchivedTrack(const std::string& call, const std::vector<ArchiveLine>& lines) {
  TrackSet set;
  StationTrack track;
  track.call = call;
  for (const ArchiveLine& l : lines) {
    if (!l.hasPosition) {
      ++set.skipped;
      continue;
    }
    if (!track.points.empty()) {
      const TrackPoint& last = track.points.back();
      if (last.utcSeconds == l.utcSeconds && last.lat == l.lat && last.lon == l.lon) continue;
    }
    track.points.push_back({l.utcSeconds, l.lat, l.lon, {}});
  }
  if (!track.points.empty()) set.stations.push_back(std::move(track));
  return set;
}

}  // namespace kivo
