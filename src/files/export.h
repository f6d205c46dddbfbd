#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock_text.h"
#include "platform/files.h"

namespace kivo {

// One reported position: north and west positive, as the records hold them.
struct TrackPoint {
  int64_t utcSeconds = 0;  // since 1970-01-01 00:00 UTC
  double lat = 0;
  double lon = 0;
  std::string comment;
};

// One station's positions, oldest first.
struct StationTrack {
  std::string call;
  std::vector<TrackPoint> points;
};

// The lines of a track history (.HST: one station record a line) or of a
// backup (.BK: its "p," lines), with the moment the file was written: the
// records' stamps give only day, hour and minute, so the month and year are
// the latest that put a stamp not after that moment (a day and a half of
// slack for a clock running ahead).
struct TrackSource {
  std::vector<std::string> lines;
  bool backup = false;
  CivilTime written;
};

struct TrackSet {
  std::vector<StationTrack> stations;  // in the order first heard
  int skipped = 0;                     // record lines without a position or a time
};

// The files an export reads from a home when none is named: every
// HSTS\*.HST in name order, then BAKS\BACKUP.BK when there is one.
std::vector<std::string> TrackFileNames(Files& files);

// True for a backup's name (it ends in ".BK").
bool IsBackupName(std::string_view name);

// The stamp DDHHMMz of a record as a UTC moment against the time the file was
// written; false when the stamp does not read.
bool StampMoment(std::string_view stamp, const CivilTime& written, int64_t& utcSeconds);

// Every station's positions from the sources, each station's sorted by time
// with repeats of the same report dropped; the satellites the station tracks
// only when asked.
TrackSet GatherTracks(const std::vector<TrackSource>& sources, bool satellites = false);

// A UTC moment as GPX and KML write it, e.g. "2026-01-01T12:00:00Z".
std::string UtcText(int64_t utcSeconds);

// GPX 1.1: one track a station. KML 2.2: a folder a station, holding a
// placemark for every position and a line through them.
std::string GpxDocument(const TrackSet& tracks);
std::string KmlDocument(const TrackSet& tracks);

}  // namespace kivo
