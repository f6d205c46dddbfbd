#include "station/web_history.h"

#include <charconv>
#include <cstdio>

#include "archive/archive.h"
#include "archive/archive_query.h"
#include "archive/station_time.h"
#include "station/web_snapshot.h"

namespace kivo {
namespace {

constexpr int64_t kDaySec = 86400;

// UTC text or whole seconds since 1970.
bool ReadMoment(const std::string& text, int64_t& t) {
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size()) {
    t = n;
    return true;
  }
  return ParseUtcText(text, t);
}

std::string Degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

ConsoleAnswer Refused(int status, const std::string& why) {
  return {status, "{\"error\":" + JsonString(why) + "}"};
}

}  // namespace

ConsoleAnswer HistoryAnswer(const State& st, const Clock& clock, const HistoryAsk& ask) {
  if (!st.archive.archive) return Refused(404, "the archive is off");
  const int64_t now = StationUtcSeconds(clock, st.settings.timeZone, st.settings.clockIsZulu != 0);
  int64_t since = now - kDaySec, until = now;
  if (!ask.since.empty() && !ReadMoment(ask.since, since))
    return Refused(400, "since wants YYYY-MM-DDTHH:MM:SSZ or seconds since 1970");
  if (!ask.until.empty() && !ReadMoment(ask.until, until))
    return Refused(400, "until wants YYYY-MM-DDTHH:MM:SSZ or seconds since 1970");
  st.archive.archive->Flush();  // the last second's lines too
  std::vector<ArchiveLine> lines;
  std::string why;
  const ArchiveStatus status =
      ReadArchive(st.archive.hostPath, ask.call, since, until, lines, why, kHistoryJsonLines + 1);
  if (status != ArchiveStatus::kOk && status != ArchiveStatus::kMissing)
    return Refused(503, "ARCHIVE.DB: " + why);
  const bool truncated = lines.size() > kHistoryJsonLines;
  if (truncated) lines.resize(kHistoryJsonLines);
  std::string j = "{\"call\":" + JsonString(ask.call) + ",\"since\":\"" + UtcText(since) +
                  "\",\"until\":\"" + UtcText(until) +
                  "\",\"truncated\":" + (truncated ? "true" : "false") + ",\"lines\":[";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ArchiveLine& l = lines[i];
    if (i > 0) j += ',';
    j += "{\"time\":\"" + UtcText(l.utcSeconds) + "\",\"port\":" + std::to_string(l.port) +
         ",\"raw\":" + JsonString(l.raw);
    if (l.kind != 0) j += ",\"kind\":" + JsonString(std::string(1, l.kind));
    if (!l.name.empty()) j += ",\"name\":" + JsonString(l.name);
    if (l.hasPosition) j += ",\"lat\":" + Degrees(l.lat) + ",\"lon\":" + Degrees(-l.lon);
    if (l.course >= 0) j += ",\"course\":" + std::to_string(l.course);
    if (l.speed >= 0) j += ",\"speed\":" + std::to_string(l.speed);
    if (!l.symbol.empty()) j += ",\"symbol\":" + JsonString(l.symbol);
    if (!l.addressee.empty()) j += ",\"addressee\":" + JsonString(l.addressee);
    j += '}';
  }
  j += "]}";
  return {200, std::move(j)};
}

}  // namespace kivo
