#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fixed_row.h"
#include "core/station_column.h"
#include "core/station_index.h"

namespace kivo {

// The station table's capacity is chosen at start; a station that sets
// none has the 340 rows of old.
inline constexpr int kDefaultStationCapacity = 340;
inline constexpr int kMinStationCapacity = 20;
inline constexpr int kMaxStationCapacity = 20000;
inline constexpr int kStatusCapacity = 190;
inline constexpr int kStatusRows = 192;
inline constexpr int kTrafficRows = 192;
inline constexpr int kMailRows = 43;
inline constexpr int kMessageRows = 41;
inline constexpr int kBulletinRows = 25;
inline constexpr int kTrackRows = 100;
inline constexpr int kViewRows = 15;
inline constexpr int kViewRing = 13;  // rows 0..12 hold the latest received lines

using Record80 = FixedRow<80>;
using PathRow = FixedRow<44>;
using HeardRow = FixedRow<23>;

// Columns of a StationRecord row.
namespace rec {
inline constexpr Field kCall{1, 9};
inline constexpr Field kMark{10, 1};
inline constexpr Field kType{11, 1};
inline constexpr Field kStamp{12, 7};
inline constexpr Field kLat{19, 8};
inline constexpr Field kTable{27, 1};
inline constexpr Field kLon{28, 9};
inline constexpr Field kSymbol{37, 1};
inline constexpr Field kCourse{38, 3};
inline constexpr Field kSpeed{42, 3};
inline constexpr Field kCourseSpeed{38, 7};
inline constexpr Field kComment{45, 36};
}  // namespace rec

// Every shared table at its fixed capacity, with its count and ring positions.
// Row numbers are plain ints; -1 means none.
struct Tables {
  Tables() { SizeStationTable(kDefaultStationCapacity); }

  // Sizes the station table and its parallel rows, emptied; done once at
  // start, before anything holds a row.
  void SizeStationTable(int capacity) {
    stationCapacity_ = std::clamp(capacity, kMinStationCapacity, kMaxStationCapacity);
    const auto rows = static_cast<std::size_t>(StationRows());
    stationRecord.assign(rows, Record80{});
    stationPath.assign(rows, PathRow{});
    stationHeard.assign(static_cast<std::size_t>(HeardRows()), HeardRow{});
    stationDueTime.assign(static_cast<std::size_t>(StationTimeRows()), 0.0f);
    stationTxStep.assign(static_cast<std::size_t>(StationTimeRows()), int16_t{0});
    ForEachStationColumn([this](auto& column) { column.SetRing(StationRingRows()); });
    stationCount = 0;
    stationIndex.Size(StationRows());
    stationIndex.SetRing(StationRingRows());
  }

  int StationCapacity() const { return stationCapacity_; }
  int StationRows() const { return stationCapacity_ + 2; }  // rows 0..capacity+1
  int HeardRows() const { return stationCapacity_ + 3; }    // the last row counts queries per hour
  int StationTimeRows() const { return stationCapacity_ + 1; }
  int SpareStationRow() const { return stationCapacity_; }  // scratch row used while redrawing

  // Rows 1..capacity, the ring the oldest rows leave by (the count may
  // stand at the capacity while a new station makes room).
  int StationRingRows() const { return stationCapacity_; }
  // Rows 1..count go and the rows behind move down: the ring turns, no row moves.
  void DropOldestStationRows(int count) {
    ForEachStationColumn([count](auto& column) { column.Turn(count); });
  }
  template <typename F>
  void ForEachStationColumn(F f) {
    f(stationRecord);
    f(stationPath);
    f(stationHeard);
    f(stationDueTime);
    f(stationTxStep);
  }

  StationColumn<Record80> stationRecord;
  StationColumn<PathRow> stationPath;
  StationColumn<HeardRow> stationHeard;
  StationColumn<float> stationDueTime;
  StationColumn<int16_t> stationTxStep;
  int stationCount = 0;
  // Rows 1..stationCount by call; kept by the station table operations.
  StationIndex stationIndex;

  std::array<Record80, kStatusRows> statusTable{};
  int statusCount = 0;

  std::array<Record80, kTrafficRows> trafficLog{};
  int trafficCount = 0;

  std::array<Record80, kMailRows> mailRing{};
  int mailRingPos = 0;

  std::array<std::string, kMessageRows> outgoingMessages{};
  std::array<float, kMessageRows> outgoingDueTime{};
  std::array<float, kMessageRows> outgoingInterval{};
  std::array<int, kMessageRows> outgoingSends{};  // times each line went out on its schedule
  int outgoingCount = 0;
  std::array<std::string, kMessageRows> incomingMessages{};
  int incomingCount = 0;
  std::array<float, kMessageRows> incomingDupCount{};  // copies heard again of each line

  std::array<Record80, kBulletinRows> bulletinLines{};  // rows 1..23 sorted, 24 scratch
  int bulletinCount = 0;

  std::array<Record80, kTrackRows> trackHistory{};
  int trackCount = 0;

  std::array<std::string, kViewRows> viewBuffer{};
  int viewPos = 0;

  // Row pointers that follow their stations when rows move.
  int currentStation = -1;
  int selectedStation = -1;
  int wxWatchRow = -1;
  int alarmStation = -1;
  int statusIndex = -1;
  int pendingGpsRow = -1;

  // Lookup bypass during the internet server's connect-time burst.
  int fastAddNext = 0;
  bool fastAddSet = false;
  double fastAddStart = 0;

  // The own position the alarm-circle test measures from (row 0's last store).
  double ownLat = 0;
  double ownLon = 0;
  bool logSaveRequest = false;  // the traffic log is full: save it on the next periodic pass

  int idBeaconCount = 0;
  bool sortStationsNext = false;  // SortByTime's toggle: the first call sorts the status table

  std::string localStamp = "010000";
  std::string zuluStamp = "010000z";
  std::string localStampSp = "010000 ";

 private:
  int stationCapacity_ = kDefaultStationCapacity;
};

}  // namespace kivo
