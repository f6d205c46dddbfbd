#include "ui/archived_day.h"

#include <cmath>

#include "archive/archive.h"
#include "archive/archive_query.h"
#include "archive/station_time.h"
#include "core/projection.h"
#include "core/prompt.h"
#include "gfx/screen.h"

namespace kivo {
namespace {

constexpr int64_t kDaySec = 86400;
constexpr int kTrackColour = 13;  // light magenta, apart from the map's own colours
constexpr int kPromptColour = 14;
constexpr float kOnScreen = 4000;  // farther points are only clipped lines' ends

bool Near(float x, float y) {
  return std::fabs(x) < kOnScreen && std::fabs(y) < kOnScreen;
}

}  // namespace

void ShowArchivedDay(UiParts& st, Platform& p) {
  const Tables& t = st.tables;
  if (st.screen.currentPage != "MAP") return;
  if (t.selectedStation < 0 || t.selectedStation > t.stationCount) {
    ShowPromptLine(st, p, " Hook a station first (Enter on it), then Y shows its last 24 hours",
                   kPromptColour);
    return;
  }
  std::string call(t.stationRecord[static_cast<std::size_t>(t.selectedStation)].Get(rec::kCall));
  while (!call.empty() && call.back() == ' ') call.pop_back();
  if (!st.archive.archive) {
    ShowPromptLine(st, p, " The archive is off (archive_days=0 in SYSTEM\\KIVO.INI)",
                   kPromptColour);
    return;
  }
  st.archive.archive->Flush();  // the last second's lines too
  const int64_t now =
      StationUtcSeconds(p.clock, st.settings.timeZone, st.settings.clockIsZulu != 0);
  std::vector<ArchiveLine> lines;
  std::string why;
  const ArchiveStatus status =
      ReadArchive(st.archive.hostPath, call, now - kDaySec, now, lines, why);
  if (status != ArchiveStatus::kOk && status != ArchiveStatus::kMissing) {
    ShowPromptLine(st, p, " ARCHIVE.DB: " + why, kPromptColour);
    return;
  }
  const TrackSet track = ArchivedTrack(call, lines);
  const std::size_t points = track.stations.empty() ? 0 : track.stations[0].points.size();
  const Projection pr = CurrentProjection(st);
  bool havePen = false;
  int lastX = 0, lastY = 0;
  for (std::size_t i = 0; i < points; ++i) {
    const TrackPoint& pt = track.stations[0].points[i];
    const float x = Xval(pr, static_cast<float>(pt.lon));
    const float y = Yval(pr, static_cast<float>(pt.lat));
    if (!Near(x, y)) {
      havePen = false;
      continue;
    }
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (havePen) p.screen.Line(lastX, lastY, ix, iy, kTrackColour);
    p.screen.Circle(ix, iy, 1, kTrackColour);
    lastX = ix;
    lastY = iy;
    havePen = true;
  }
  ShowPromptLine(st, p,
                 points == 0 ? " " + call + ": no positions in the archive's last 24 hours"
                             : " " + call + ": " + std::to_string(points) +
                                   " positions of the last 24 hours, from the archive",
                 kPromptColour);
}

}  // namespace kivo
