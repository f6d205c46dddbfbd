#include "station/archive_hook.h"

#include <cstdio>

#include "archive/archive.h"
#include "archive/archive_db.h"
#include "archive/station_time.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "gfx/screen.h"

namespace kivo {
namespace {

constexpr int kNoticeColour = 15;

// A three-digit field of a record, or -1 when it holds no number.
int RecordNumber(std::string_view field) {
  if (field.find_first_of("0123456789") == std::string_view::npos) return -1;
  for (char c : field) {
    if (c != ' ' && (c < '0' || c > '9')) return -1;
  }
  return static_cast<int>(Val(field));
}

void KeepCounts(State& st) {
  if (!st.archive.archive) return;
  const ArchiveCounts c = st.archive.archive->Counts();
  st.archive.written = c.written;
  st.archive.missed = c.missed;
}

}  // namespace

void OpenStationArchive(State& st, Platform& p) {
  CloseStationArchive(st);
  std::string why;
  const ArchiveSettings settings = ReadArchiveSettings(p.files, why);
  if (!why.empty()) std::fprintf(stderr, "kivo: %s\n", why.c_str());
  if (settings.days == 0) return;
  std::string path;
  if (p.files.HostPath(kArchiveName, path) != 0) return;
  st.archive.hostPath = path;
  st.archive.archive = std::make_shared<Archive>(path, settings);
}

void CloseStationArchive(State& st) {
  if (!st.archive.archive) return;
  st.archive.archive->Flush();
  KeepCounts(st);
  std::string text;
  while (st.archive.archive->TakeNotice(text)) st.archive.lastNotice = text;
  st.archive.archive.reset();
}

void ArchiveHeard(State& st, Platform& p, std::string_view line, const DecodeResult& r) {
  if (!st.archive.archive) return;
  ArchiveLine a;
  if (!ReadLineFields(line, a)) return;
  a.utcSeconds = StationUtcSeconds(p.clock, st.settings.timeZone, st.settings.clockIsZulu != 0);
  a.port = st.loop.pollPort;
  a.raw = std::string(line);
  if (r.positReady && !r.positText.empty()) {
    const Record80 record(r.positText);
    const RecordPosition pos = ReadRecordPosition(record.Trimmed());
    a.hasPosition = !(pos.lat == 0 && pos.lon == 0);
    a.lat = pos.lat;
    a.lon = pos.lon;
    a.symbol = pos.symbol;
    a.course = RecordNumber(record.Get(rec::kCourse));
    a.speed = RecordNumber(record.Get(rec::kSpeed));
  }
  // An object's or item's row is its own name.
  std::string key = r.stationKey;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (!key.empty() && key != a.source) a.name = key;
  st.archive.archive->Push(std::move(a));
}

void ShowArchiveNews(State& st, Platform& p) {
  if (!st.archive.archive) return;
  KeepCounts(st);
  std::string text;
  while (st.archive.archive->TakeNotice(text)) {
    st.archive.lastNotice = text;
    text.resize(gfx::kColumns - 1, ' ');
    p.screen.Locate(1, 1);
    p.screen.Print(text, kNoticeColour);
  }
}

}  // namespace kivo
